#include "chat/ChatRequestState.h"

void ChatRequestState::prepareJoinAfterLogin()
{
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
    ChatCommandPending = false;
    return ChatRequestFields(*this, userName, loginId);
}

FormFields ChatRequestFields(const ChatRequestState &chat, const QString &userName,
                             const QString &loginId)
{
    return {{QStringLiteral("username"), userName},
            {QStringLiteral("command"), chat.ChatCommand},
            {QStringLiteral("channel"), chat.ChatChannel},
            {QStringLiteral("chattext"), chat.ChatText},
            {QStringLiteral("wshpto"), chat.WhisperTarget},
            {QStringLiteral("loginid"), loginId}};
}
