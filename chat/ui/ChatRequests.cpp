// The chat over the chat client: the typed line as a command, one request at a time, the
// replies with their sounds and the time-out.
#include "app/MainFrm.h"

#include "chat/ChatCommands.h"
#include "chat/ChatReply.h"
#include "session/FormPostClient.h"

void TMainForm::ApplyChatLine(const QString &line)
{
    // Requests to the service only wait in the chat fields; the next poll carries them.
    const ChatCommandResult result = ::RunChatCommand(line, Chat, ChatHistory, Status.LatestLauncherVersion);
    for (const QString &added : result.linesToAdd)
        ConsoleAddLine(added);
    if (result.clearConsole)
        ConsoleClear();
}

void TMainForm::SendChatRequest()
{
    const std::optional<FormFields> fields = Chat.takeRequest(LoggedIn, UserName, LoginId);
    if (!fields)
        return; // a request is outstanding, or no session
    m_chatRequest = NetHTTPChat->post(QUrl(ChatUrl), *fields);
    ChatTO.start();
}

void TMainForm::NetHTTPChatRequestCompleted(quint64 requestId, const QByteArray &body)
{
    // A reply that comes after its time-out is still shown; the request that went out since
    // stays the one outstanding.
    if (requestId == m_chatRequest) {
        ChatTO.stop();
        Chat.requestEnded();
    }
    const ChatReplyLine reply = ReadChatReply(body);
    if (!reply.show)
        return;
    if (reply.sound == ChatSound::Whisper)
        PlayWhisperSound();
    else
        PlayMessageSound();
    ConsoleWriteLine(reply.text);
}

void TMainForm::ChatTOTimer()
{
    ChatTO.stop();
    Chat.requestEnded();
    ConsoleWriteLine(QString(ChatServerUnreachableText));
}
