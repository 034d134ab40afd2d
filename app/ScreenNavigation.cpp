// Screens: which panels each screen shows, the menu, the back button, the window's keys,
// the two status-bar entries to the dialogs and the title's pulse.
#include "app/MainFrm.h"

#include "catalog/ServiceConstants.h"
#include "chat/ui/ChatPanel.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/Rotation.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PulsingTitle.h"
#include "widgets/QrCodePicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimeLine>
#include <cmath>

namespace {
struct ScreenRow {
    std::uint16_t screen;
    bool info, home, myGames, store, games, news, social, session;
};

// Panels shown per screen; `session` covers LogOutBtn and ADS, the login box is its opposite.
// Fine enough that scaling the code down to its control keeps its edges sharp.
constexpr int QrPixelsPerModule = 12;

constexpr ScreenRow ScreenTable[] = {
    {0, false, false, false, false, false, false, false, false},
    {1, true, true, false, false, false, false, false, true},
    {2, true, false, true, false, false, false, false, true},
    {3, true, false, false, true, false, false, false, true},
    {4, true, false, false, false, false, true, false, true},
    {5, true, false, false, false, false, false, true, true},
    {10, true, false, false, false, true, false, false, true},
};
} // namespace

void TMainForm::ShowScreen()
{
    PlayClickSound();
    const ScreenRow *row = nullptr;
    for (const ScreenRow &candidate : ScreenTable)
        if (candidate.screen == ScreenState)
            row = &candidate;
    if (row) {
        PanelInfo->setVisible(row->info);
        PanelHome->setVisible(row->home);
        MyGames->PanelMyGames->setVisible(row->myGames);
        Shop->PanelStore->setVisible(row->store);
        Details->PanelGames->setVisible(row->games);
        PanelNews->setVisible(row->news);
        PanelSocial->setVisible(row->social);
        LogOutBtn->setVisible(row->session);
        ADS->setVisible(row->session);
        Login->LogInForm->setVisible(!row->session);
        // Switched on or off only: a running timer goes on, so the pictures rotate while the
        // player moves between screens.
        if (!row->session)
            ADSTimer.stop();
        else if (!ADSTimer.isActive())
            ADSTimer.start();
        if (!row->home)
            NewsTimer.stop();
        else if (!NewsTimer.isActive())
            NewsTimer.start();
    }

    switch (ScreenState) {
    case 0:
        Login->LogInForm->raise();
        EMailText->clear();
        Login->ShowPass->setEnabled(!Login->CheckBoxSave->isChecked()); // a saved password is never revealed
        Pozadina->setEncodedPicture(ImagePack.item(QStringLiteral("LogInBckg")));
        Login->EMailEdit->setFocus();
        break;
    case 1:
        PanelHome->raise();
        if (const std::optional<QString> name = NewsPictureName(NewsIndex))
            News->setEncodedPicture(ImagePack.item(*name));
        break;
    case 2:
        ScanInstalledGames();
        MyGames->ShowMyGamesPage();
        break;
    case 3:
        Shop->ShowStorePage();
        break;
    case 5:
        if (!QRCode->hasPicture()) // drawn at the first visit: the address of the web site
            QRCode->setPicture(QPixmap::fromImage(
                QrCodePicture(EncodeQr(ServiceConstants::ServiceOrigin().toUtf8()), QrPixelsPerModule)));
        break;
    default:
        break;
    }

    if (Details->JobActive) {
        Details->ShowDownloadBar();
        WakeEngineTimer();
    } else {
        Details->HideDownloadBar();
    }
    StatusPanel->raise();
}

void TMainForm::BtnHomeClick()
{
    ScreenState = 1;
    ShowScreen();
}

void TMainForm::BtnMyGamesClick()
{
    ScreenState = 2;
    ShowScreen();
}

void TMainForm::BtnShopClick()
{
    ScreenState = 3;
    ShowScreen();
}

void TMainForm::BtnNewsClick()
{
    ScreenState = 4;
    ShowScreen();
}

void TMainForm::BtnSocialClick()
{
    ScreenState = 5;
    ShowScreen();
}

void TMainForm::BtnBackClick()
{
    PlayBackSound();
    ScanInstalledGames();
    MyGames->ShowMyGamesPage();
    ScreenState = std::uint16_t(PreviousScreen);
    Shop->ShowStorePage();
    ShowScreen();
}

void TMainForm::OpenGameDetails(std::int16_t row)
{
    PlayClickSound();
    Details->Layout();
    Details->Open(row);
    ScanInstalledGames();
    PreviousScreen = std::int16_t(ScreenState);
    ScreenState = 10;
    ShowScreen();
}

void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (alt && key == Qt::Key_F4) {
        BtnExitClick();
        return;
    }
    if (!Login->LogInForm->isHidden()) {
        if (enter)
            Login->OKBtnClick();
    } else if (enter && ChatAllowed) {
        if (Chat->ChatPanelTag() == 0)
            Chat->OpenChatInput();
        else
            Chat->RunChatCommand();
    } else if (key == Qt::Key_Escape && Chat->ChatPanelTag() == 1) {
        Chat->ChatEdit->clear();
        Chat->RunChatCommand();
    }
    if (alt && key == Qt::Key_F9) {
        GameEntry &first = GameCatalog().Rows[0];
        first.ShopOffered = !first.ShopOffered;
        Shop->CountShopGames();
        BtnShopClick();
    }
}

void TMainForm::QuorvelTxtClick()
{
    PlayClickSound();
    if (About)
        About->ShowModal();
}

void TMainForm::BtnSettingsClick()
{
    PlayClickSound();
    if (Config)
        Config->ShowModal();
}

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

void TMainForm::StartTitlePulse()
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
