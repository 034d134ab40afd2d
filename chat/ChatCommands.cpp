#include "chat/ChatCommands.h"

namespace {

constexpr QChar Blank(u' ');

// Characters from position (counted from 1) on, compared as typed.
bool HasAt(QStringView line, qsizetype position, QLatin1StringView text)
{
    return line.mid(position - 1, text.size()) == text;
}

// Join and leave: a channel name holding a blank is refused and changes nothing.
void QueueChannelCommand(ChatRequestState &chat, const QString &command, const QString &channel)
{
    if (channel.contains(Blank))
        return;
    chat.ChatCommand = command;
    chat.ChatChannel = channel;
    chat.ChatCommandPending = true;
}

void QueueWhisper(ChatRequestState &chat, const QString &line)
{
    constexpr qsizetype TargetStart = 3; // character 4
    const qsizetype blank = line.indexOf(Blank, TargetStart);
    if (blank < 0)
        return; // a target without a message
    chat.ChatCommand = QStringLiteral("Whisper");
    chat.WhisperTarget = line.mid(TargetStart, blank - TargetStart);
    chat.ChatChannel.clear();
    chat.ChatText = line.mid(blank + 1);
    chat.ChatCommandPending = true;
}

void QueueMessage(ChatRequestState &chat, const QString &line)
{
    chat.ChatCommand = QStringLiteral("Send!");
    chat.ChatChannel = QStringLiteral("Global");
    chat.WhisperTarget.clear();
    chat.ChatText = line;
    chat.ChatCommandPending = true;
}

} // namespace

QStringList ChatHelpLines()
{
    return {QStringLiteral("/ver                           -> Zarnet Version"),
            QStringLiteral("/w User Message      -> Sends private message to User"),
            QStringLiteral("/clear                        -> Clears chat window.")};
}

ChatCommandResult RunChatCommand(const QString &line, ChatRequestState &chat,
                                 ChatHistory &history, const QString &latestLauncherVersion)
{
    ChatCommandResult result;
    if (line.isEmpty())
        return result;

    if (!line.startsWith(QLatin1Char('/'))) {
        QueueMessage(chat, line);
    } else {
        if (HasAt(line, 2, QLatin1StringView("ver")))
            result.linesToAdd += QStringLiteral("Zarnet Version :  ") + latestLauncherVersion;
        if (HasAt(line, 2, QLatin1StringView("?")))
            result.linesToAdd += ChatHelpLines();
        if (HasAt(line, 2, QLatin1StringView("clear")) || HasAt(line, 2, QLatin1StringView("cls")))
            result.clearConsole = true;
        if (HasAt(line, 2, QLatin1StringView("join ")))
            QueueChannelCommand(chat, QStringLiteral("Join!"), line.mid(6));
        if (HasAt(line, 2, QLatin1StringView("leave ")))
            QueueChannelCommand(chat, QStringLiteral("Leave!"), line.mid(7));
        if (HasAt(line, 2, QLatin1StringView("w ")))
            QueueWhisper(chat, line);
    }
    history.record(line);
    return result;
}
