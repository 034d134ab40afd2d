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
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "session/ui/NewsPanel.h"
#include "session/ui/SocialPanel.h"
#include "widgets/ImageWidgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

namespace {
// One table drives both jobs: a single pass gives each listed control its spoken name and
// description and links it behind the control of the row before. The order of the rows is
// therefore the Tab order, and moving a row moves the control for keyboard users. The constructor
// runs this once, after CreateComponents and before FormCreate.
struct SpokenControl {
    QWidget *control;
    const char *name;
    const char *description;
};
} // namespace

void TMainForm::SetUpKeyboardAccess()
{
    const SpokenControl spoken[] = {
        {Menu->BtnHome, QT_TR_NOOP("Home"), QT_TR_NOOP("Show the home screen with the news")},
        {Menu->BtnMyGames, QT_TR_NOOP("My Games"), QT_TR_NOOP("Show the games installed on this computer")},
        {Menu->BtnShop, QT_TR_NOOP("Shop"), QT_TR_NOOP("Show the games available in the shop")},
        {Menu->BtnNews, QT_TR_NOOP("News"), QT_TR_NOOP("Show the launcher's news")},
        {Menu->BtnSocial, QT_TR_NOOP("Social"), QT_TR_NOOP("Show the web site and invite friends")},
        {Menu->BtnDonate, QT_TR_NOOP("Donate"), QT_TR_NOOP("Open the donation page in the web browser")},
        {Login->EMailEdit, QT_TR_NOOP("E-mail"), QT_TR_NOOP("Your account's e-mail address")},
        {Login->PasswordEdit, QT_TR_NOOP("Password"), QT_TR_NOOP("Your account's password")},
        {Login->ShowPass, QT_TR_NOOP("Show password"), QT_TR_NOOP("Show or hide the password as you type it")},
        {Login->CheckBoxSave, QT_TR_NOOP("Save E-mail & Password"), QT_TR_NOOP("Log in automatically at the next start")},
        {Login->OKBtn, QT_TR_NOOP("Log In"), QT_TR_NOOP("Log in with this e-mail and password")},
        {Login->BtnForgotPass, QT_TR_NOOP("Forgot password"), QT_TR_NOOP("Open the password reset page in the web browser")},
        {Login->BtnRegister, QT_TR_NOOP("Register"), QT_TR_NOOP("Open the registration page in the web browser")},
        {Shop->SearchEdit, QT_TR_NOOP("Search"), QT_TR_NOOP("Show only the shop's games whose title contains this text")},
        {Shop->BtnClearSearch, QT_TR_NOOP("Clear search"), QT_TR_NOOP("Show every game of the shop again")},
        {Shop->Cards->Covers[0], QT_TR_NOOP("First game of the page"), QT_TR_NOOP("Show this game's details")},
        {Shop->Cards->Covers[1], QT_TR_NOOP("Second game of the page"), QT_TR_NOOP("Show this game's details")},
        {Shop->Cards->BackArrow, QT_TR_NOOP("Previous page"), QT_TR_NOOP("Show the previous two games of the shop")},
        {Shop->Cards->ForwardArrow, QT_TR_NOOP("Next page"), QT_TR_NOOP("Show the next two games of the shop")},
        {MyGames->Cards->Covers[0], QT_TR_NOOP("First game of the page"), QT_TR_NOOP("Show this game's details")},
        {MyGames->Cards->Covers[1], QT_TR_NOOP("Second game of the page"), QT_TR_NOOP("Show this game's details")},
        {MyGames->Cards->BackArrow, QT_TR_NOOP("Previous page"), QT_TR_NOOP("Show the previous two installed games")},
        {MyGames->Cards->ForwardArrow, QT_TR_NOOP("Next page"), QT_TR_NOOP("Show the next two installed games")},
        {Details->BtnPlay, QT_TR_NOOP("Play"), QT_TR_NOOP("Start this game, or update it when an update is offered")},
        {Details->BtnInstall, QT_TR_NOOP("Install"), QT_TR_NOOP("Download and install this game")},
        {Details->BtnDelete, QT_TR_NOOP("Delete"), QT_TR_NOOP("Remove this game from this computer")},
        {Details->BtnVerify, QT_TR_NOOP("Verify"), QT_TR_NOOP("Check every file of this game against the list it was installed with")},
        {Details->BtnRepair, QT_TR_NOOP("Repair"), QT_TR_NOOP("Fetch again only the files the last verify found damaged")},
        {Details->BtnBack, QT_TR_NOOP("Back"), QT_TR_NOOP("Return to the list of games")},
        {Details->BtnCancel, QT_TR_NOOP("Cancel"), QT_TR_NOOP("Stop the download or the job that is running")},
        {Social->WebQuorvel, QT_TR_NOOP("Web site"), QT_TR_NOOP("Visit our web site")},
        {Social->QRCode, QT_TR_NOOP("Web site QR code"), QT_TR_NOOP("Visit our web site")},
        {Social->BtnInvite, QT_TR_NOOP("Invite a friend"), QT_TR_NOOP("Open the invitation page in the web browser")},
        {Chat->ChatEdit, QT_TR_NOOP("Chat"), QT_TR_NOOP("Type a line for the chat; /? lists the commands")},
        {StatusBar->BtnUpdate, QT_TR_NOOP("Update"), QT_TR_NOOP("Update the launcher to the new version")},
        {StatusBar->LogOutBtn, QT_TR_NOOP("Log Out"), QT_TR_NOOP("End this session")},
        {StatusBar->BtnSettings, QT_TR_NOOP("Settings"), QT_TR_NOOP("Open the settings")},
        {StatusBar->BtnMinimize, QT_TR_NOOP("Minimize"), QT_TR_NOOP("Minimize the launcher's window")},
        {StatusBar->BtnExit, QT_TR_NOOP("Exit"), QT_TR_NOOP("Log out and close the launcher")},
    };
    // The order a player tabs through: the menu column, the screen's own controls, the
    // download bar's Cancel, the chat line, then the status bar. Hidden controls are skipped.
    QWidget *previous = nullptr;
    for (const SpokenControl &entry : spoken) {
        entry.control->setAccessibleName(tr(entry.name));
        entry.control->setAccessibleDescription(tr(entry.description));
        if (previous)
            QWidget::setTabOrder(previous, entry.control);
        previous = entry.control;
    }
    // The screens' titles are words drawn in pictures: read as headings.
    const std::pair<TImage *, const char *> headings[] = {
        {Home->HomeText1, QT_TR_NOOP("Home")}, {NewsScreen->NewsText1, QT_TR_NOOP("News")}, {Social->SocialText1, QT_TR_NOOP("Social")}};
    for (const auto &[title, name] : headings) {
        title->setHeading(true);
        title->setAccessibleName(tr(name));
    }
    Home->News->setAccessibleName(tr("Latest news"));
    NewsScreen->NewsMemo->setAccessibleName(tr("Release notes"));
}
