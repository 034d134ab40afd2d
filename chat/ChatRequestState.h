// The chat request fields and the rules that keep one chat request outstanding at most.
#pragma once

#include "chat/ChatReply.h"
#include "chat/NumberedChatLines.h"
#include "platform/FormFields.h"

#include <QString>
#include <deque>
#include <optional>

// A typed command for the service: the four chat fields it sends.
struct ChatCommandFields {
    QString command;
    QString channel;
    QString text;
    QString whisperTarget;
};

struct ChatRequestState {
    QString ChatCommand;
    QString ChatChannel;
    QString ChatText;
    QString WhisperTarget;
    // The four fields hold a typed command (or the login's join) that the next request
    // carries instead of a poll.
    bool ChatCommandPending = false;
    // No chat request is outstanding.
    bool ChatReady = false;
    // Commands typed while one was pending, in order; each goes out with a request of its own.
    std::deque<ChatCommandFields> Waiting;
    static constexpr std::size_t WaitingLimit = 32;
    // The numbered lines shown so far: every request acknowledges the last one.
    ShownChatLines Shown;

    // A typed command: pending at once, or after the ones before it. False when too many
    // wait already (the command is dropped).
    bool queueCommand(ChatCommandFields fields);

    // A granted login: the first request joins "Global".
    void prepareJoinAfterLogin();
    // The poll step: a poll of "Global" unless a command waits.
    void preparePoll();
    // SendChatRequest: nothing unless ready and logged in; otherwise the request goes out
    // (ready cleared) with these fields, and the next waiting command becomes pending.
    std::optional<FormFields> takeRequest(bool loggedIn, const QString &userName,
                                          const QString &loginId);
    // A reply, late or not: what it shows, its lines shown before left out.
    ChatReplyLine readReply(const QByteArray &body);
    // The reply or the guard timer ended the outstanding request.
    void requestEnded() { ChatReady = true; }
    // The four fields take the command; it goes out with the next request.
    void makePending(ChatCommandFields fields);
    // Logout and exit: no further request, and nothing left waiting.
    void stop()
    {
        ChatReady = false;
        Waiting.clear();
    }
};

// "username", "command", "channel", "chattext", "wshpto", "loginid", "shownupto", in this order.
FormFields ChatRequestFields(const ChatRequestState &chat, const QString &userName,
                             const QString &loginId);
