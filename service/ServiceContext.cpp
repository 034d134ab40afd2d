#include "service/ServiceContext.h"

namespace service {

bool WithCheckedSession(ServiceContext &context, const SessionClaim &claim, std::chrono::seconds timeout,
                        const std::function<void(Session &)> &visit)
{
    std::int64_t accountId = 0, epoch = 0;
    bool claimMatches = false;
    const bool open = context.sessions.withSession(claim.loginId, timeout, [&](Session &session) {
        claimMatches = session.userName == claim.userName
                       && (!claim.email || session.email == LowerCaseEmail(*claim.email));
        accountId = session.accountId;
        epoch = session.sessionEpoch;
    });
    // A claim that does not match leaves the session alone: it belongs to someone else.
    if (!open || !claimMatches)
        return false;
    const auto account = context.accounts.findById(accountId);
    if (!account || account->disabled || account->sessionEpoch != epoch) {
        context.sessions.close(claim.loginId);
        return false;
    }
    return context.sessions.withSession(claim.loginId, timeout, visit);
}

std::optional<std::string> FormField(const HttpRequest &request, const char *name)
{
    if (!request.hasParam(name))
        return std::nullopt;
    std::string value = request.param(name);
    if (value.empty())
        return std::nullopt;
    return value;
}

void ReplyText(HttpReply &response, const std::string &text)
{
    response.setText(text);
}

} // namespace service
