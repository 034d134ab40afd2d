#include "service/ServiceContext.h"

#include <arpa/inet.h>

namespace service {

std::string ClientAddress(const HttpRequest &request, const std::string &trustedProxy)
{
    if (trustedProxy.empty() || request.remoteAddress != trustedProxy)
        return request.remoteAddress;
    const std::string named = request.header("X-Real-IP");
    unsigned char parsed[sizeof(in6_addr)];
    const bool isAddress = ::inet_pton(AF_INET, named.c_str(), parsed) == 1 || ::inet_pton(AF_INET6, named.c_str(), parsed) == 1;
    return isAddress ? named : request.remoteAddress;
}

std::optional<SessionView> CheckedSession(ServiceContext &context, const SessionClaim &claim,
                                          std::chrono::seconds timeout)
{
    return CheckedSession(context, claim, context.sessions.find(claim.loginId, timeout));
}

std::optional<SessionView> CheckedSession(ServiceContext &context, const SessionClaim &claim,
                                          std::optional<SessionView> session)
{
    // A claim that does not match leaves the session alone: it belongs to someone else.
    if (!session || session->userName != claim.userName
        || (claim.email && session->email != LowerCaseEmail(*claim.email)))
        return std::nullopt;
    const auto allowed = [&] {
        if (session->accountAllows)
            return *session->accountAllows;
        const auto account = context.accounts.findById(session->accountId);
        return account && !account->disabled && account->sessionEpoch == session->sessionEpoch;
    };
    if (!allowed()) {
        context.sessions.close(claim.loginId);
        return std::nullopt;
    }
    return session;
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
