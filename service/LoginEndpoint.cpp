// Login and logoff. Every reply starts with one of the keywords the launcher tests for.
#include "service/Endpoints.h"

#include <semaphore>

namespace service {

namespace {

// Each Argon2id check takes 64 MiB and most of a core: at most two run at once.
std::counting_semaphore<2> PasswordChecks(2);

constexpr std::size_t LongestPassword = 1024;

bool CheckPassword(const std::string &hash, const std::string &password)
{
    PasswordChecks.acquire();
    const bool matches = PasswordMatches(hash, password);
    PasswordChecks.release();
    return matches;
}

std::string LogIn(ServiceContext &context, const std::string &email, const std::string &password,
                  const std::string &clientAddress)
{
    if (password.size() > LongestPassword)
        return "WrongUsrPass!";
    const std::string key = LowerCaseEmail(email);
    // While backing off, even the right password is refused: the reply must not tell a guesser.
    if (!context.loginThrottle.allows(key, clientAddress))
        return "WrongUsrPass!";
    const auto account = context.accounts.findByEmail(email);
    const bool matches = CheckPassword(account ? account->passwordHash : StandInPasswordHash(), password);
    if (!account || !matches) {
        context.loginThrottle.recordFailure(key, clientAddress);
        return "WrongUsrPass!";
    }
    context.loginThrottle.recordSuccess(key);
    if (account->disabled)
        return "AccDisabled!";
    const auto settings = context.settings.current();
    const SessionLimits limits{std::size_t(settings->maxSessions), std::size_t(settings->maxSessionsPerAccount),
                               settings->sessionTimeout};
    const auto loginId = context.sessions.open(*account, limits);
    if (!loginId)
        return "MaxClientsReached!";
    // One character between the keyword and the user name; the launcher skips it.
    return "LogIn Granted! " + account->userName + "|" + *loginId;
}

std::string LogOff(ServiceContext &context, const std::string &email, const std::string &loginId)
{
    const std::chrono::seconds timeout = context.settings.current()->sessionTimeout;
    const auto session = context.sessions.find(loginId, timeout);
    if (!session || session->email != LowerCaseEmail(email) || !context.sessions.close(loginId))
        return "ErrLogOff!";
    return "LogOffOK!";
}

} // namespace

void HandleLogin(ServiceContext &context, const HttpRequest &request, HttpReply &response)
{
    const auto message = FormField(request, "message");
    const auto email = FormField(request, "email");
    if (message == "LogIn Request.") {
        const auto password = FormField(request, "password");
        ReplyText(response, email && password ? LogIn(context, *email, *password, ClientAddress(request, context.trustedProxy)) : "Error!");
    } else if (message == "LogOFF!") {
        const auto loginId = FormField(request, "loginid");
        ReplyText(response, email && loginId ? LogOff(context, *email, *loginId) : "ErrLogOff!");
    } else {
        ReplyText(response, "Error!");
    }
}

} // namespace service
