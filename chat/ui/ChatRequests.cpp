// The chat as the window shows it: the typed line as a command for the next request, the
// replies with their sounds and the time-out line.
#include "app/MainFrm.h"

#include "chat/ChatCommands.h"

void TMainForm::ApplyChatLine(const QString &line)
{
    // Requests to the service only wait in the session's chat fields; the next poll carries them.
    const ChatCommandResult result =
        ::RunChatCommand(line, Session.chat(), ChatHistory, Status.LatestLauncherVersion);
    for (const QString &added : result.linesToAdd)
        ConsoleAddLine(added);
    if (result.clearConsole)
        ConsoleClear();
}

void TMainForm::NetHTTPChatRequestCompleted(const ChatReplyLine &reply)
{
    if (reply.sound == ChatSound::Whisper)
        PlayWhisperSound();
    else
        PlayMessageSound();
    ConsoleWriteLine(reply.text);
}

void TMainForm::ChatTOTimer(const QString &line)
{
    ConsoleWriteLine(line); // no sound
}
