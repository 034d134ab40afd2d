// Screens: which panels each screen shows, the menu, the back button, the window's keys and
// the two status-bar entries to the dialogs.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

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
#include "widgets/QrCodePicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>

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
        Menu->PanelInfo->setVisible(row->info);
        PanelHome->setVisible(row->home);
        MyGames->PanelMyGames->setVisible(row->myGames);
        Shop->PanelStore->setVisible(row->store);
        Details->PanelGames->setVisible(row->games);
        PanelNews->setVisible(row->news);
        PanelSocial->setVisible(row->social);
        StatusBar->LogOutBtn->setVisible(row->session);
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
        StatusBar->EMailText->clear();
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
    StatusBar->StatusPanel->raise();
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
        Shop->InvertOffered(GameId::All().front());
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
