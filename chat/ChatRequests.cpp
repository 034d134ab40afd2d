// What a typed chat line asks for and the chat request itself. The chat client and the
// command parser of the chat subsystem are wired in here.
#include "app/MainFrm.h"

void TMainForm::ApplyChatLine(const QString &line)
{
    // A plain line is a message to the channel "Global"; lines starting with "/" are the
    // chat commands, interpreted by the chat command parser once it is wired in.
    if (line.startsWith(QLatin1Char('/')))
        return;
    ChatCommand = QStringLiteral("Send!");
    ChatChannel = QStringLiteral("Global");
    WhisperTarget.clear();
    ChatText = line;
    ChatCommandPending = true;
}

void TMainForm::SendChatRequest()
{
    // One chat request at a time: the chat client clears ChatReady while one is in flight.
    if (!ChatReady)
        return;
}
