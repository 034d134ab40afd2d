// The chat request fields and the rules that keep one chat request outstanding at most.
#pragma once

#include "session/FormFields.h"

#include <QString>
#include <optional>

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

    // A granted login: the first request joins "Global".
    void prepareJoinAfterLogin();
    // The poll step: a poll of "Global" unless a command waits.
    void preparePoll();
    // SendChatRequest: nothing unless ready and logged in; otherwise the request goes out
    // (ready and pending cleared) with these fields.
    std::optional<FormFields> takeRequest(bool loggedIn, const QString &userName,
                                          const QString &loginId);
    // The reply or the guard timer ended the outstanding request.
    void requestEnded() { ChatReady = true; }
    // Logout and exit: no further request.
    void stop() { ChatReady = false; }
};

// "username", "command", "channel", "chattext", "wshpto", "loginid", in this order.
FormFields ChatRequestFields(const ChatRequestState &chat, const QString &userName,
                             const QString &loginId);
