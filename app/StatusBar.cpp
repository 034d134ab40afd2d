#include "app/StatusBar.h"

#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/PulsingTitle.h"
#include "widgets/ViewHost.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimeLine>
#include <cmath>

namespace {
// 0 -> 1 -> 0 over one period, each half eased like a sine.
double SinePulse(double phase)
{
    return (1.0 - std::cos(2.0 * M_PI * phase)) / 2.0;
}

QTimeLine *MakePulse(QObject *parent, int halfPeriodMs)
{
    auto *line = new QTimeLine(2 * halfPeriodMs, parent);
    line->setLoopCount(0); // for ever
    line->setEasingCurve(QEasingCurve::Linear);
    line->setUpdateInterval(200); // 5 steps a second: enough for a slow pulse, and an idle launcher stays idle
    return line;
}
} // namespace

TStatusBar::TStatusBar(QWidget *window, ViewHost &host)
    : QObject(window)
    , m_host(host)
{
    StatusPanel = new TImage(window, QStringLiteral("StatusPanel"));
    QuorvelTxt = new TPulsingTitle(StatusPanel, QStringLiteral("QuorvelTxt"));
    QuorvelTxt->setText(QStringLiteral("Quorvel"));
    BtnUpdate = new TImageButton(StatusPanel, QStringLiteral("BtnUpdate"));
    BtnUpdate->setText(tr("Update"));
    BtnUpdate->setTextColor(QColor(255, 165, 0)); // orange
    EMailText = MakeOverlayText(StatusPanel, QStringLiteral("EMailText"), QStringLiteral("#dfe9ff"));
    BtnSettings = new TImageButton(StatusPanel, QStringLiteral("BtnSettings"));
    BtnSettings->setToolTip(tr("Settings"));
    BtnMinimize = new TImageButton(StatusPanel, QStringLiteral("BtnMinimize"));
    BtnExit = new TImageButton(StatusPanel, QStringLiteral("BtnExit"));
    LogOutBtn = new TImageButton(StatusPanel, QStringLiteral("LogOutBtn"));
    QuorvelTxt->installEventFilter(this);
    StartTitlePulse();
}

void TStatusBar::Layout(const MainWindowGeometry &g)
{
    Place(StatusPanel, g.statusPanel);
    QuorvelTxt->setFont(LauncherFont(g.quorvelTxt.fontSize, true));
    PlaceText(QuorvelTxt, g.quorvelTxt);
    Place(BtnUpdate, g.btnUpdate);
    PlaceText(EMailText, g.eMailText, g.eMailTextHeight);
    Place(BtnSettings, g.btnSettings);
    Place(BtnMinimize, g.btnMinimize);
    Place(BtnExit, g.btnExit);
    Place(LogOutBtn, g.logOutBtn);
}

void TStatusBar::LoadPictures()
{
    StatusPanel->setEncodedPicture(m_host.PackItem(QStringLiteral("UIBckg2")));
    const std::pair<TImageButton *, const char *> buttons[] = {
        {BtnSettings, "BtnSettings"}, {BtnMinimize, "BtnMinimize"}, {BtnExit, "BtnClose"}, {LogOutBtn, "BtnLogOut"}};
    for (const auto &[button, item] : buttons)
        button->setEncodedPicture(m_host.PackItem(QString::fromLatin1(item)));
}

// A release over the title is its click (it is a drag surface's child, not a button).
bool TStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QuorvelTxt && event->type() == QEvent::MouseButtonRelease)
        emit titleClicked();
    return QObject::eventFilter(watched, event);
}

void TStatusBar::StartTitlePulse()
{
    // Opacity 1 -> 0.6 -> 1, 5 s each way; colour white -> gold -> white, 2 s each way. Both go
    // into the text colour (its alpha is the opacity), and the opacity's timer steps both (the
    // colour's time line is read at a clock started with it): a step is one wake-up and one
    // plain repaint of the title.
    QuorvelTxtAnimation = MakePulse(this, 5000);
    ColorAnimation1 = MakePulse(this, 2000);
    QElapsedTimer clock;
    clock.start();
    const auto apply = [this, clock] {
        const double opacity = 1.0 - 0.4 * SinePulse(QuorvelTxtAnimation->currentValue());
        const int colourTime = int(clock.elapsed() % ColorAnimation1->duration());
        const double gold = SinePulse(ColorAnimation1->valueForTime(colourTime));
        QColor colour(255, int(255 - 40 * gold), int(255 - 255 * gold));
        colour.setAlphaF(opacity);
        QuorvelTxt->setTextColour(colour);
    };
    connect(QuorvelTxtAnimation, &QTimeLine::valueChanged, this, apply);
    QuorvelTxtAnimation->start();
}
