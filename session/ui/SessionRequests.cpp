// Login and logout over the login client: the requests, the replies of the login endpoint,
// the session a granted login opens and the log-out button.
#include "app/MainFrm.h"

#include "session/FormPostClient.h"
#include "session/LoginReply.h"
#include "session/LoginRequest.h"
#include "session/ReplyText.h"
#include "session/SessionTexts.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QLineEdit>

void TMainForm::SendLogin()
{
    if (!LogInReady)
        return;
    LogInReady = false;
    NetLogIn->post(QUrl(LogInUrl), LoginRequestFields(EMailEdit->text(), PasswordEdit->text()));
    LoginTO.start();
}

void TMainForm::SendLogoff()
{
    // Before any login, or while a login request waits for its reply, nothing is sent.
    if (!LogInReady || !LoggedIn)
        return;
    LogInReady = false; // back with the reply only: a logoff has no guard timer
    NetLogIn->post(QUrl(LogInUrl), LogoffRequestFields(SessionEMail, LoginId));
}

void TMainForm::NetLogInRequestCompleted(quint64, const QByteArray &body)
{
    // Each request has its own reply: a reply after the guard fired is still handled in full.
    LoginTO.stop();
    const LoginReply reply = ParseLoginReply(ReadReplyText(body));
    switch (reply.outcome) {
    case LoginOutcome::Failure:
        PlayErrorSound();
        for (const QString &line : reply.consoleLines)
            ConsoleWriteLine(line);
        LoggedIn = false;
        AutoLogIn = false;
        break;
    case LoginOutcome::Granted:
        OpenSession(reply);
        break;
    case LoginOutcome::None:
        for (const QString &line : reply.consoleLines)
            ConsoleWriteLine(line);
        break;
    }
    LogInReady = true;
}

void TMainForm::OpenSession(const LoginReply &granted)
{
    EMailText->setText(EMailEdit->text());
    SessionEMail = EMailEdit->text();
    LogOutBtn->show();
    LoggedIn = true;
    UserName = granted.userName;
    LoginId = granted.loginId;
    SessionPassword = PasswordEdit->text();
    const bool passwordSaved = SaveCredentials();

    ConsoleClear();
    for (const QString &line : granted.consoleLines)
        ConsoleWriteLine(line);
    if (!passwordSaved)
        ConsoleWriteLine(PasswordNotSavedText);
    Chat.prepareJoinAfterLogin();
    LogInForm->hide();

    ShopPage = 1;
    MyGamesPage = 1;
    ScreenState = 1;
    AdIndex = 1;
    NewsIndex = 1;
    Pozadina->setPicture(LoadPicture(QStringLiteral("UIBckg3")));
    ScanInstalledGames();
    CountShopGames();
    ShowMyGamesPage();
    ShowStorePage();
    LayoutChatPanel();
    LayoutWindow();
    ShowScreen();
    ShowAdPage();
}

void TMainForm::LoginTOTimer()
{
    LoginTO.stop();
    LogInReady = true;
    // The automatic login tries again; the panel does not pop up for this line.
    ConsoleAddLine(LoginTimeoutText);
}

void TMainForm::PlayerLogOutClick()
{
    AutoLogInHeldByLogOut = true;
    LogOutBtnClick();
}

void TMainForm::LogOutBtnClick()
{
    if (JobActive)
        BtnCancelClick(); // plays its own click
    else
        PlayClickSound();
    ConsoleWriteLine(ByeByeLine(UserName));
    SendLogoff();
    Chat.stop();
    AutoLogIn = false;
    LoggedIn = false;
    ScreenState = 0;
    ShowScreen();
}
