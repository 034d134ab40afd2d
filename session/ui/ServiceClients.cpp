// The window's side of its session with the service: what the session reports reaches the
// handlers that show it (the chat panel takes the chat's replies itself).
#include "app/MainFrm.h"

void TMainForm::ConnectServiceSession()
{
    connect(&Session, &ServiceSession::logInReplyRead, this, &TMainForm::NetLogInRequestCompleted);
    connect(&Session, &ServiceSession::logInTimedOut, this, &TMainForm::LoginTOTimer);
    connect(&Session, &ServiceSession::logOutDemanded, this, &TMainForm::LogOutBtnClick);
    connect(&Session, &ServiceSession::statusReplyRead, this, &TMainForm::NetCheckServerRequestCompleted);
    connect(&Session, &ServiceSession::statusTimedOut, this, &TMainForm::CheckServerTOTimer);
}
