// What every endpoint of the running service works with, and the session check they share.
#pragma once

#include "service/Accounts.h"
#include "service/DataFolder.h"
#include "service/LoginThrottle.h"
#include "service/ServiceSettings.h"
#include "service/SessionStore.h"

#include "service/HttpMessage.h"

#include <optional>
#include <string>

namespace service {

struct ServiceContext {
    DataFolder folder;
    Accounts &accounts;
    ServiceSettings &settings;
    SessionStore &sessions;
    LoginBackOff &loginThrottle;
    // The address of a reverse proxy in front (serve --trusted-proxy): its requests name the
    // client they carry in X-Real-IP. Empty: every request's client is its connection's peer.
    std::string trustedProxy = {};
};

// The client a request comes from, for the limits kept per client: the peer of its connection,
// or the address the trusted proxy names for it (an X-Real-IP that is no address is ignored).
std::string ClientAddress(const HttpRequest &request, const std::string &trustedProxy);

// Who a request says it comes from.
struct SessionClaim {
    std::string loginId;
    std::string userName;
    std::optional<std::string> email; // checked too when given
};

// The session when the claim names an open, unexpired session of that user whose account is
// still enabled and whose sessions the operator has not ended. A session that the account no
// longer allows is closed.
std::optional<SessionView> CheckedSession(ServiceContext &context, const SessionClaim &claim,
                                          std::chrono::seconds timeout);
// The same check for a session the caller looked up already (`found`).
std::optional<SessionView> CheckedSession(ServiceContext &context, const SessionClaim &claim,
                                          std::optional<SessionView> found);

// A form field of the request body; absent and empty fields are both "not given".
std::optional<std::string> FormField(const HttpRequest &request, const char *name);

// Replies are plain text; the launcher reads only the body.
void ReplyText(HttpReply &response, const std::string &text);

} // namespace service
