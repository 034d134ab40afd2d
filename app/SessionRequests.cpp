// Login and logout as the window shows them: what the session reports reaches the handlers
// that show it (the chat panel takes the chat's replies itself), the replies of the login
// endpoint, the session a granted login opens and the log-out button.
#include "app/MainFrm.h"

#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "session/LoginReply.h"
#include "session/SessionTexts.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "library/ui/GameDetailsView.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QLineEdit>

void TMainForm::ConnectServiceSession()
{
    connect(&Session, &ServiceSession::logInReplyRead, this, &TMainForm::NetLogInRequestCompleted);
    connect(&Session, &ServiceSession::logInTimedOut, this, &TMainForm::LoginTOTimer);
    connect(&Session, &ServiceSession::logOutDemanded, this, &TMainForm::LogOutBtnClick);
    connect(&Session, &ServiceSession::statusReplyRead, this, &TMainForm::NetCheckServerRequestCompleted);
    connect(&Session, &ServiceSession::statusTimedOut, this, &TMainForm::CheckServerTOTimer);
}

void TMainForm::NetLogInRequestCompleted(const LoginReply &reply)
{
    if (reply.outcome == LoginOutcome::Granted) {
        OpenSession(reply);
        return;
    }
    if (reply.outcome == LoginOutcome::Failure)
        PlayErrorSound();
    for (const QString &line : reply.consoleLines)
        Chat->ConsoleWriteLine(line);
}

void TMainForm::OpenSession(const LoginReply &granted)
{
    // The session is open (SessionEMail, UserName, LoginId, the chat's join) when this runs.
    StatusBar->EMailText->setText(SessionEMail);
    StatusBar->LogOutBtn->show();
    const bool passwordSaved = Login->SaveCredentials();

    Chat->ConsoleClear();
    for (const QString &line : granted.consoleLines)
        Chat->ConsoleWriteLine(line);
    if (!passwordSaved)
        Chat->ConsoleWriteLine(PasswordNotSavedText);
    // Hidden, the login box would pass its focus on along the Tab order to Log Out, where the
    // Enter that opens the chat would press that button: the window takes the focus instead.
    if (Login->LogInForm->isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
    Login->LogInForm->hide();

    Shop->SetShopPage(1);
    MyGames->SetMyGamesPage(1);
    ScreenState = 1;
    AdIndex = 1;
    NewsIndex = 1;
    Pozadina->setPicture(LoadPicture(QStringLiteral("UIBckg3")));
    ScanInstalledGames();
    Shop->CountShopGames();
    MyGames->ShowMyGamesPage();
    Shop->ShowStorePage();
    Chat->Layout();
    LayoutWindow();
    ShowScreen();
    ShowAdPage();
    Details->ContinueJobs(); // what a logout, the exit or a crash stopped goes on by itself
}

void TMainForm::LoginTOTimer(const QString &line)
{
    // The automatic login tries again; the panel does not pop up for this line.
    Chat->ConsoleAddLine(line);
}

void TMainForm::PlayerLogOutClick()
{
    Session.holdAutomaticLogIn();
    LogOutBtnClick();
}

void TMainForm::LogOutBtnClick()
{
    PlayClickSound();
    // The downloads keep what they fetched and stay listed: the next login continues them.
    Details->HoldJobs();
    Chat->ConsoleWriteLine(ByeByeLine(UserName));
    Session.logOut();
    ScreenState = 0;
    ShowScreen();
}
