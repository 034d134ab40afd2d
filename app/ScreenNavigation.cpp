// Screens: which panels each screen shows, the back button, the details screen's opening and
// the window's keys.
#include "app/MainFrm.h"

#include "app/EngineLoop.h"
#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "session/ui/NewsPanel.h"
#include "session/ui/SocialPanel.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>

namespace {
struct ScreenRow {
    std::uint16_t screen;
    bool info, home, myGames, store, games, news, social, session;
};

// Panels shown per screen; `session` covers LogOutBtn and ADS, the login box is its opposite.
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
    Assets.PlayClickSound();
    const ScreenRow *row = nullptr;
    for (const ScreenRow &candidate : ScreenTable)
        if (candidate.screen == ScreenState)
            row = &candidate;
    if (row) {
        Menu->PanelInfo->setVisible(row->info);
        Home->PanelHome->setVisible(row->home);
        MyGames->PanelMyGames->setVisible(row->myGames);
        Shop->PanelStore->setVisible(row->store);
        Details->PanelGames->setVisible(row->games);
        NewsScreen->PanelNews->setVisible(row->news);
        Social->PanelSocial->setVisible(row->social);
        StatusBar->LogOutBtn->setVisible(row->session);
        Ads->ADS->setVisible(row->session);
        Login->LogInForm->setVisible(!row->session);
        // Switched on or off only: a running turn goes on, so the pictures rotate while the
        // player moves between screens.
        Ads->SetRotating(row->session);
        Home->SetRotating(row->home);
    }

    switch (ScreenState) {
    case 0:
        Login->LogInForm->raise();
        StatusBar->EMailText->clear();
        Login->ShowPass->setEnabled(!Login->CheckBoxSave->isChecked()); // a saved password is never revealed
        Pozadina->setEncodedPicture(Assets.PackItem(QStringLiteral("LogInBckg")));
        Login->EMailEdit->setFocus();
        break;
    case 1:
        Home->PanelHome->raise();
        Home->ShowNewsPicture();
        break;
    case 2:
        ScanInstalledGames();
        MyGames->ShowMyGamesPage();
        break;
    case 3:
        Shop->ShowStorePage();
        break;
    case 5:
        Social->ShowQrCode();
        break;
    default:
        break;
    }

    if (Details->JobActive) {
        Details->ShowDownloadBar();
        Engine->WakeEngineTimer();
    } else {
        Details->HideDownloadBar();
    }
    StatusBar->StatusPanel->raise();
}

void TMainForm::BtnBackClick()
{
    Assets.PlayBackSound();
    ScanInstalledGames();
    MyGames->ShowMyGamesPage();
    ScreenState = std::uint16_t(PreviousScreen);
    Shop->ShowStorePage();
    ShowScreen();
}

void TMainForm::OpenGameDetails(std::int16_t row)
{
    Assets.PlayClickSound();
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
    } else if (enter && Engine->ChatAllowed) {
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
        Menu->BtnShopClick();
    }
}
