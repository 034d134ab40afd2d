// The window's three clients of the service and their guard timers: login and logoff, the
// keep-alive with the server status, and the chat.
#include "app/MainFrm.h"

#include "session/FormPostClient.h"
#include "session/ServiceTimings.h"

void TMainForm::CreateServiceClients()
{
    using namespace ServiceTimings;
    NetLogIn = new FormPostClient(NetLogInResponseTimeoutMs, this);
    NetCheckServer = new FormPostClient(NetCheckServerResponseTimeoutMs, this);
    NetHTTPChat = new FormPostClient(NetHTTPChatResponseTimeoutMs, this);
    LoginTO.setInterval(LoginTOIntervalMs);
    CheckServerTO.setInterval(CheckServerTOIntervalMs);
    ChatTO.setInterval(ChatTOIntervalMs);

    connect(NetLogIn, &FormPostClient::requestCompleted, this, &TMainForm::NetLogInRequestCompleted);
    connect(NetCheckServer, &FormPostClient::requestCompleted, this,
            &TMainForm::NetCheckServerRequestCompleted);
    connect(NetHTTPChat, &FormPostClient::requestCompleted, this, &TMainForm::NetHTTPChatRequestCompleted);
    connect(&LoginTO, &QTimer::timeout, this, &TMainForm::LoginTOTimer);
    connect(&CheckServerTO, &QTimer::timeout, this, &TMainForm::CheckServerTOTimer);
    connect(&ChatTO, &QTimer::timeout, this, &TMainForm::ChatTOTimer);
}
