#include "chat/ChatCommands.h"

#include <QCoreApplication>

namespace {

constexpr QChar Blank(u' ');

// Characters from position (counted from 1) on, compared as typed.
bool HasAt(QStringView line, qsizetype position, QLatin1StringView text)
{
    // A line that is too short yields a shorter piece, which then compares unequal.
    return line.mid(position - 1, text.size()) == text;
}

// Join and leave: a channel name holding a blank is refused and changes nothing.
std::optional<ChatCommandFields> ChannelCommand(const QString &command, const QString &channel)
{
    if (channel.contains(Blank))
        return std::nullopt;
    return ChatCommandFields{command, channel, QString(), QString()};
}

// "/w Bob hi there" has its first blank after the target at index 6, which gives the target "Bob"
// and the text "hi there".
std::optional<ChatCommandFields> Whisper(const QString &line)
{
    constexpr qsizetype TargetStart = 3; // character 4
    const qsizetype blank = line.indexOf(Blank, TargetStart);
    if (blank < 0)
        return std::nullopt; // a target without a message
    return ChatCommandFields{QStringLiteral("Whisper"), QString(), line.mid(blank + 1),
                             line.mid(TargetStart, blank - TargetStart)};
}

ChatCommandFields Message(const QString &line)
{
    return {QStringLiteral("Send!"), QStringLiteral("Global"), line, QString()};
}

} // namespace

QStringList ChatHelpLines()
{
    return {QCoreApplication::translate("ChatCommands", "/ver                           -> Quorvel Version"),
            QCoreApplication::translate("ChatCommands", "/w User Message      -> Sends private message to User"),
            QCoreApplication::translate("ChatCommands", "/clear                        -> Clears chat window.")};
}

ChatCommandResult RunChatCommand(const QString &line, ChatRequestState &chat,
                                 ChatInputHistory &history, const QString &latestLauncherVersion)
{
    ChatCommandResult result;
    if (line.isEmpty())
        return result;

    std::optional<ChatCommandFields> toSend;
    if (!line.startsWith(QLatin1Char('/'))) {
        toSend = Message(line);
    } else {
        if (HasAt(line, 2, QLatin1StringView("ver")))
            result.linesToAdd += QCoreApplication::translate("ChatCommands", "Quorvel Version :  %1").arg(latestLauncherVersion);
        if (HasAt(line, 2, QLatin1StringView("?")))
            result.linesToAdd += ChatHelpLines();
        if (HasAt(line, 2, QLatin1StringView("clear")) || HasAt(line, 2, QLatin1StringView("cls")))
            result.clearConsole = true;
        if (HasAt(line, 2, QLatin1StringView("join ")))
            toSend = ChannelCommand(QStringLiteral("Join!"), line.mid(6));
        if (HasAt(line, 2, QLatin1StringView("leave ")))
            toSend = ChannelCommand(QStringLiteral("Leave!"), line.mid(7));
        if (HasAt(line, 2, QLatin1StringView("w ")))
            toSend = Whisper(line);
    }
    if (toSend && !chat.queueCommand(std::move(*toSend)))
        result.linesToAdd += ChatQueueFullText.text();
    history.record(line);
    return result;
}
