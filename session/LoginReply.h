// The replies of the login endpoint: which keyword, what the player is told, and the
// session a granted login opens.
#pragma once

#include <QString>
#include <QStringList>

enum class LoginReplyKind {
    LogInFailed,    // the whole reply is "Error!"
    LogOffOk,
    LogOffError,
    AccountDisabled,
    WrongUserOrPassword,
    Granted,
    MaxClientsReached,
    Unknown,
};

enum class LoginOutcome {
    None,    // nothing changes beyond the console line (logoff answers, unknown replies)
    Failure, // error sound before the line; LoggedIn and AutoLogIn cleared afterwards
    Granted, // a session opens
};

struct LoginReply {
    LoginReplyKind kind = LoginReplyKind::Unknown;
    LoginOutcome outcome = LoginOutcome::None;
    // Console lines in order; for a granted login they follow the clearing of the console.
    QStringList consoleLines;
    // Granted only: the text from position 16 up to the last "|" at position 16 or later,
    // and the text after it. Without such a "|" the whole rest is the user name and the
    // login id is empty.
    QString userName;
    QString loginId;
};

// Tests the reply (as read by ReadReplyText) against the keywords in their fixed order.
LoginReply ParseLoginReply(const QString &reply);
