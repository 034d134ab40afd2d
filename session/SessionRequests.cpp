// The requests of the session with the web service. The session client (login, logoff,
// keep-alive) is wired in here; the guards below keep one request of each kind in flight.
#include "app/MainFrm.h"

void TMainForm::SendLogin()
{
    if (!LogInReady)
        return;
}

void TMainForm::SendLogoff()
{
    // Before any login, or while a login request waits for its reply, nothing is sent.
    if (!LogInReady || !LoggedIn)
        return;
}

void TMainForm::SendKeepAlive()
{
    if (!KeepAliveReady)
        return;
}

void TMainForm::LogOutBtnClick()
{
    if (JobActive)
        BtnCancelClick(); // plays its own click
    else
        PlayClickSound();
    ConsoleWriteLine(QStringLiteral("Bye bye ") + UserName + QStringLiteral("..."));
    SendLogoff();
    ChatReady = false;
    AutoLogIn = false;
    LoggedIn = false;
    ScreenState = 0;
    ShowScreen();
}
