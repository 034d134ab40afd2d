// The chat as the window shows it: the typed line as a command for the next request, the
// replies with their sounds and the time-out line.
#include "chat/ui/ChatPanel.h"

#include "chat/ChatCommands.h"
#include "session/ServiceSession.h"
#include "widgets/ViewHost.h"

void TChatPanel::ApplyChatLine(const QString &line)
{
    // Requests to the service only wait in the session's chat fields; the next poll carries them.
    const ChatCommandResult result =
        ::RunChatCommand(line, m_session.chat(), ChatHistory, m_state.Status.LatestLauncherVersion);
    for (const QString &added : result.linesToAdd)
        ConsoleAddLine(added);
    if (result.clearConsole)
        ConsoleClear();
}

void TChatPanel::NetHTTPChatRequestCompleted(const ChatReplyLine &reply)
{
    if (reply.sound == ChatSound::Whisper)
        m_host.PlayWhisperSound();
    else
        m_host.PlayMessageSound();
    ConsoleWriteLine(reply.text);
}

void TChatPanel::ChatTOTimer(const QString &line)
{
    ConsoleWriteLine(line); // no sound
}
