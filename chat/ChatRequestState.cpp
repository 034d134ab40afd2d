#include "chat/ChatRequestState.h"

void ChatRequestState::prepareJoinAfterLogin()
{
    Waiting.clear();
    Shown.reset();
    ChatCommand = QStringLiteral("Join!");
    ChatChannel = QStringLiteral("Global");
    ChatText.clear();
    WhisperTarget.clear();
    ChatCommandPending = true;
    ChatReady = true;
}

void ChatRequestState::preparePoll()
{
    if (ChatCommandPending)
        return;
    ChatCommand = QStringLiteral("CheckChat");
    ChatChannel = QStringLiteral("Global");
    ChatText.clear();
    WhisperTarget.clear();
}

std::optional<FormFields> ChatRequestState::takeRequest(bool loggedIn, const QString &userName,
                                                        const QString &loginId)
{
    if (!ChatReady || !loggedIn)
        return std::nullopt;
    ChatReady = false;
    // Copies the fields out before makePending overwrites them with the next waiting command.
    FormFields fields = ChatRequestFields(*this, userName, loginId);
    ChatCommandPending = false;
    if (!Waiting.empty()) {
        makePending(std::move(Waiting.front()));
        Waiting.pop_front();
    }
    return fields;
}

ChatReplyLine ChatRequestState::readReply(const QByteArray &body)
{
    return ReadChatReply(QByteArray::fromStdString(Shown.take(std::string_view(body.constData(), body.size()))));
}

void ChatRequestState::makePending(ChatCommandFields fields)
{
    ChatCommand = std::move(fields.command);
    ChatChannel = std::move(fields.channel);
    ChatText = std::move(fields.text);
    WhisperTarget = std::move(fields.whisperTarget);
    ChatCommandPending = true;
}

bool ChatRequestState::queueCommand(ChatCommandFields fields)
{
    if (ChatCommandPending) {
        // With one pending and 32 waiting, the next command is refused and the state stays as it
        // was.
        if (Waiting.size() >= WaitingLimit)
            return false;
        Waiting.push_back(std::move(fields));
        return true;
    }
    makePending(std::move(fields));
    return true;
}

FormFields ChatRequestFields(const ChatRequestState &chat, const QString &userName,
                             const QString &loginId)
{
    return {{QStringLiteral("username"), userName},
            {QStringLiteral("command"), chat.ChatCommand},
            {QStringLiteral("channel"), chat.ChatChannel},
            {QStringLiteral("chattext"), chat.ChatText},
            {QStringLiteral("wshpto"), chat.WhisperTarget},
            {QStringLiteral("loginid"), loginId},
            {QString::fromLatin1(ShownUpToField), QString::number(chat.Shown.lastShown())}};
}
