/*
 * Turns the login endpoint's reply text into a kind, an outcome and console lines. ParseLoginReply
 * tries one exact match, then walks a table of prefixes; a granted login also goes through
 * ReadGrantedSession, which cuts the user name and login id out of the text. Nothing is kept
 * between calls.
 */
#include "session/LoginReply.h"

#include "session/ReplyText.h"

namespace {

// "LogIn Granted!" fills positions 1..14, position 15 is not looked at; the name starts at 16.
constexpr qsizetype GrantedNameStart = 15;

// consoleLine is null for the Granted row alone, since ReadGrantedSession builds those lines from
// the reply.
struct KeywordRow {
    QLatin1StringView keyword;
    LoginReplyKind kind;
    LoginOutcome outcome;
    const char *consoleLine;
};

// Tested in this order after the exact "Error!" check; the first match wins.
const KeywordRow KeywordRows[] = {
    {QLatin1StringView("LogOffOK!"), LoginReplyKind::LogOffOk, LoginOutcome::None,
     "LogOff successful."},
    {QLatin1StringView("ErrLogOff!"), LoginReplyKind::LogOffError, LoginOutcome::None,
     "Error Loging Off."},
    {QLatin1StringView("AccDisabled!"), LoginReplyKind::AccountDisabled, LoginOutcome::Failure,
     "Your account is disabled!"},
    {QLatin1StringView("WrongUsrPass!"), LoginReplyKind::WrongUserOrPassword,
     LoginOutcome::Failure, "Wrong Username or Password!"},
    {QLatin1StringView("LogIn Granted!"), LoginReplyKind::Granted, LoginOutcome::Granted, nullptr},
    {QLatin1StringView("MaxClientsReached!"), LoginReplyKind::MaxClientsReached,
     LoginOutcome::Failure, "Maximum clients online is reached! Please try again later."},
};

// Splits at the last "|", so a user name may contain one: "LogIn Granted! Ann|B|42" gives user
// "Ann|B" and id "42". A reply that ends right after the keyword gives an empty name and id.
void ReadGrantedSession(const QString &reply, LoginReply &result)
{
    const QString rest = reply.mid(GrantedNameStart);
    const qsizetype separator = rest.lastIndexOf(QLatin1Char('|'));
    if (separator < 0) {
        result.userName = rest;
        result.loginId.clear();
    } else {
        result.userName = rest.left(separator);
        result.loginId = rest.mid(separator + 1);
    }
    result.consoleLines = {QStringLiteral("Welcome ") + result.userName + QLatin1Char('.'),
                           QStringLiteral("Type '/?' to display commands.")};
}

} // namespace

LoginReply ParseLoginReply(const QString &reply)
{
    LoginReply result;
    // Must be the whole text: "Error! 5" is not caught here and, as no keyword matches it, ends as
    // Unknown.
    if (reply == QLatin1StringView("Error!")) {
        result.kind = LoginReplyKind::LogInFailed;
        result.outcome = LoginOutcome::Failure;
        result.consoleLines = {QStringLiteral("LogIn failed!")};
        return result;
    }
    for (const KeywordRow &row : KeywordRows) {
        if (!ReplyStartsWith(reply, row.keyword))
            continue;
        result.kind = row.kind;
        result.outcome = row.outcome;
        if (row.kind == LoginReplyKind::Granted)
            ReadGrantedSession(reply, result);
        else
            result.consoleLines = {QString::fromLatin1(row.consoleLine)};
        return result;
    }
    // No match leaves the defaults: kind Unknown, outcome None and no console line.
    return result;
}
