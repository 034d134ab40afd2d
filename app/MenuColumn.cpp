#include "app/MenuColumn.h"

#include "session/ui/WebLinkOpener.h"

#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QColor>
#include <QEasingCurve>
#include <QLabel>
#include <QVariantAnimation>

TMenuColumn::TMenuColumn(QWidget *window, ViewHost &host)
    : QObject(window)
    , m_host(host)
{
    PanelInfo = new TImage(window, QStringLiteral("PanelInfo"));
    BtnHome = new TImageButton(PanelInfo, QStringLiteral("BtnHome"));
    BtnMyGames = new TImageButton(PanelInfo, QStringLiteral("BtnMyGames"));
    BtnShop = new TImageButton(PanelInfo, QStringLiteral("BtnShop"));
    BtnNews = new TImageButton(PanelInfo, QStringLiteral("BtnNews"));
    BtnSocial = new TImageButton(PanelInfo, QStringLiteral("BtnSocial"));
    BtnDonate = new TImageButton(PanelInfo, QStringLiteral("BtnDonate"));
    BtnDonate->setText(tr("Donate"));
    BtnDonate->setTextColor(QColor(0xFF, 0x8C, 0x00));
    LPText2 = MakeOverlayText(PanelInfo, QStringLiteral("LPText2"), QStringLiteral("#cfd8e8"));
    LPText2->setAlignment(Qt::AlignCenter);
    connect(BtnHome, &QAbstractButton::clicked, this, &TMenuColumn::BtnHomeClick);
    connect(BtnMyGames, &QAbstractButton::clicked, this, &TMenuColumn::BtnMyGamesClick);
    connect(BtnShop, &QAbstractButton::clicked, this, &TMenuColumn::BtnShopClick);
    connect(BtnNews, &QAbstractButton::clicked, this, &TMenuColumn::BtnNewsClick);
    connect(BtnSocial, &QAbstractButton::clicked, this, &TMenuColumn::BtnSocialClick);
    connect(BtnDonate, &QAbstractButton::clicked, this, &TMenuColumn::BtnDonateClick);
}

void TMenuColumn::BtnHomeClick() { emit screenChosen(1); }
void TMenuColumn::BtnMyGamesClick() { emit screenChosen(2); }
void TMenuColumn::BtnShopClick() { emit screenChosen(3); }
void TMenuColumn::BtnNewsClick() { emit screenChosen(4); }
void TMenuColumn::BtnSocialClick() { emit screenChosen(5); }

void TMenuColumn::BtnDonateClick()
{
    m_host.PlayClickSound();
    OpenWebLink(WebLink::Donate);
}

void TMenuColumn::Layout(const MainWindowGeometry &g)
{
    Place(PanelInfo, g.panelInfo);
    TImageButton *menu[5] = {BtnHome, BtnMyGames, BtnShop, BtnNews, BtnSocial};
    for (int i = 0; i < 5; ++i)
        Place(menu[i], g.menuButtons[i]);
    Place(BtnDonate, g.btnDonate);
    PlaceText(LPText2, g.lpText2);
}

void TMenuColumn::LoadPictures()
{
    PanelInfo->setEncodedPicture(m_host.PackItem(QStringLiteral("UIBckg1")));
    const std::pair<TImageButton *, const char *> buttons[] = {
        {BtnHome, "BtnHome"}, {BtnMyGames, "BtnMyGames"}, {BtnShop, "BtnShop"}, {BtnNews, "BtnNews"}, {BtnSocial, "BtnSocial"}};
    for (const auto &[button, item] : buttons)
        button->setEncodedPicture(m_host.PackItem(QString::fromLatin1(item)));
}

void TMenuColumn::ShowServerStatus(const QString &word, unsigned colour)
{
    LPText2->setText(word);
    LPText2->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(QColor::fromRgba(colour).name()));
}

namespace {
// One bounce runs its progress from 0 to 2 over 0.8 s: up to 1.2 with the easing curve in the
// first half, back the same way in the second; the button rests at scale 1.
constexpr double PeakScale = 1.2;

double BounceScale(const QVariantAnimation *animation, QEasingCurve::Type easing)
{
    if (!animation || animation->state() != QAbstractAnimation::Running)
        return 1.0;
    const double progress = animation->currentValue().toDouble();
    const double phase = progress <= 1.0 ? progress : 2.0 - progress;
    return 1.0 + (PeakScale - 1.0) * QEasingCurve(easing).valueForProgress(phase);
}
} // namespace

void TMenuColumn::StartShopBounce()
{
    const auto apply = [this] {
        const double sx = BounceScale(StoreAnimX, QEasingCurve::OutElastic);
        const double sy = BounceScale(StoreAnimY, QEasingCurve::OutBounce);
        const QSizeF size(m_shopButtonRest.width() * sx, m_shopButtonRest.height() * sy);
        QRectF scaled(QPointF(), size);
        scaled.moveCenter(QRectF(m_shopButtonRest).center());
        BtnShop->setGeometry(scaled.toRect());
    };
    if (!StoreAnimX) {
        for (auto [animation, finish] : {std::pair{&StoreAnimX, &TMenuColumn::StoreAnimXFinish},
                                         std::pair{&StoreAnimY, &TMenuColumn::StoreAnimYFinish}}) {
            *animation = new QVariantAnimation(this);
            (*animation)->setStartValue(0.0);
            (*animation)->setEndValue(2.0);
            (*animation)->setDuration(800);
            connect(*animation, &QVariantAnimation::valueChanged, this, apply);
            connect(*animation, &QVariantAnimation::finished, this, finish);
        }
    }
    if (StoreAnimX->state() != QAbstractAnimation::Running && StoreAnimY->state() != QAbstractAnimation::Running)
        m_shopButtonRest = BtnShop->geometry();
    StoreAnimX->start();
    StoreAnimY->start();
}

void TMenuColumn::StoreAnimXFinish()
{
    StoreAnimX->stop();
    if (StoreAnimY->state() != QAbstractAnimation::Running)
        BtnShop->setGeometry(m_shopButtonRest);
}

void TMenuColumn::StoreAnimYFinish()
{
    StoreAnimY->stop();
    if (StoreAnimX->state() != QAbstractAnimation::Running)
        BtnShop->setGeometry(m_shopButtonRest);
}
