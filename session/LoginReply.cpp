#include "session/LoginReply.h"

#include "session/ReplyText.h"
#include "session/SessionTexts.h"

namespace {

// "LogIn Granted!" fills positions 1..14, position 15 is not looked at; the name starts at 16.
constexpr qsizetype GrantedNameStart = 15;

struct KeywordRow {
    QLatin1StringView keyword;
    LoginReplyKind kind;
    LoginOutcome outcome;
    const TranslatedText *consoleLine;
};

// Tested in this order after the exact "Error!" check; the first match wins.
const KeywordRow KeywordRows[] = {
    {QLatin1StringView("LogOffOK!"), LoginReplyKind::LogOffOk, LoginOutcome::None,
     &LogOffOkText},
    {QLatin1StringView("ErrLogOff!"), LoginReplyKind::LogOffError, LoginOutcome::None,
     &LogOffErrorText},
    {QLatin1StringView("AccDisabled!"), LoginReplyKind::AccountDisabled, LoginOutcome::Failure,
     &AccountDisabledText},
    {QLatin1StringView("WrongUsrPass!"), LoginReplyKind::WrongUserOrPassword,
     LoginOutcome::Failure, &WrongUserOrPasswordText},
    {QLatin1StringView("LogIn Granted!"), LoginReplyKind::Granted, LoginOutcome::Granted, nullptr},
    {QLatin1StringView("MaxClientsReached!"), LoginReplyKind::MaxClientsReached,
     LoginOutcome::Failure, &MaxClientsReachedText},
};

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
    result.consoleLines = {WelcomeLine(result.userName), CommandsHintText};
}

} // namespace

LoginReply ParseLoginReply(const QString &reply)
{
    LoginReply result;
    if (reply == QLatin1StringView("Error!")) {
        result.kind = LoginReplyKind::LogInFailed;
        result.outcome = LoginOutcome::Failure;
        result.consoleLines = {LogInFailedText};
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
            result.consoleLines = {row.consoleLine->text()};
        return result;
    }
    return result;
}
