// Keyboard and assistive technology: the Tab order over the window's controls, and what a
// screen reader says for each of them (most are pictures without a caption).
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/CardPager.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

namespace {
struct SpokenControl {
    QWidget *control;
    const char *name;
    const char *description;
};
} // namespace

void TMainForm::SetUpKeyboardAccess()
{
    const SpokenControl spoken[] = {
        {Menu->BtnHome, "Home", "Show the home screen with the news"},
        {Menu->BtnMyGames, "My Games", "Show the games installed on this computer"},
        {Menu->BtnShop, "Shop", "Show the games available in the shop"},
        {Menu->BtnNews, "News", "Show the launcher's news"},
        {Menu->BtnSocial, "Social", "Show the web site and invite friends"},
        {Menu->BtnDonate, "Donate", "Open the donation page in the web browser"},
        {Login->EMailEdit, "E-mail", "Your account's e-mail address"},
        {Login->PasswordEdit, "Password", "Your account's password"},
        {Login->ShowPass, "Show password", "Show or hide the password as you type it"},
        {Login->CheckBoxSave, "Save E-mail & Password", "Log in automatically at the next start"},
        {Login->OKBtn, "Log In", "Log in with this e-mail and password"},
        {Login->BtnForgotPass, "Forgot password", "Open the password reset page in the web browser"},
        {Login->BtnRegister, "Register", "Open the registration page in the web browser"},
        {Shop->SearchEdit, "Search", "Show only the shop's games whose title contains this text"},
        {Shop->BtnClearSearch, "Clear search", "Show every game of the shop again"},
        {Shop->Cards->Covers[0], "First game of the page", "Show this game's details"},
        {Shop->Cards->Covers[1], "Second game of the page", "Show this game's details"},
        {Shop->Cards->BackArrow, "Previous page", "Show the previous two games of the shop"},
        {Shop->Cards->ForwardArrow, "Next page", "Show the next two games of the shop"},
        {MyGames->Cards->Covers[0], "First game of the page", "Show this game's details"},
        {MyGames->Cards->Covers[1], "Second game of the page", "Show this game's details"},
        {MyGames->Cards->BackArrow, "Previous page", "Show the previous two installed games"},
        {MyGames->Cards->ForwardArrow, "Next page", "Show the next two installed games"},
        {Details->BtnPlay, "Play", "Start this game, or update it when an update is offered"},
        {Details->BtnInstall, "Install", "Download and install this game"},
        {Details->BtnDelete, "Delete", "Remove this game from this computer"},
        {Details->BtnVerify, "Verify", "Check every file of this game against the list it was installed with"},
        {Details->BtnRepair, "Repair", "Fetch again only the files the last verify found damaged"},
        {Details->BtnBack, "Back", "Return to the list of games"},
        {Details->BtnCancel, "Cancel", "Stop the download or the job that is running"},
        {WebQuorvel, "Web site", "Visit our web site"},
        {QRCode, "Web site QR code", "Visit our web site"},
        {BtnInvite, "Invite a friend", "Open the invitation page in the web browser"},
        {Chat->ChatEdit, "Chat", "Type a line for the chat; /? lists the commands"},
        {StatusBar->BtnUpdate, "Update", "Update the launcher to the new version"},
        {StatusBar->LogOutBtn, "Log Out", "End this session"},
        {StatusBar->BtnSettings, "Settings", "Open the settings"},
        {StatusBar->BtnMinimize, "Minimize", "Minimize the launcher's window"},
        {StatusBar->BtnExit, "Exit", "Log out and close the launcher"},
    };
    // The order a player tabs through: the menu column, the screen's own controls, the
    // download bar's Cancel, the chat line, then the status bar. Hidden controls are skipped.
    QWidget *previous = nullptr;
    for (const SpokenControl &entry : spoken) {
        entry.control->setAccessibleName(QString::fromUtf8(entry.name));
        entry.control->setAccessibleDescription(QString::fromUtf8(entry.description));
        if (previous)
            QWidget::setTabOrder(previous, entry.control);
        previous = entry.control;
    }
    // The screens' titles are words drawn in pictures: read as headings.
    const std::pair<TImage *, const char *> headings[] = {
        {HomeText1, "Home"}, {NewsText1, "News"}, {SocialText1, "Social"}};
    for (const auto &[title, name] : headings) {
        title->setHeading(true);
        title->setAccessibleName(QString::fromUtf8(name));
    }
    News->setAccessibleName(QStringLiteral("Latest news"));
    NewsMemo->setAccessibleName(QStringLiteral("Release notes"));
}
