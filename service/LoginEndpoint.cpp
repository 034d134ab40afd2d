// Login and logoff. Every reply starts with one of the keywords the launcher tests for.
#include "service/Endpoints.h"

#include <semaphore>

namespace service {

namespace {

// Each Argon2id check takes 64 MiB and most of a core: at most two run at once.
std::counting_semaphore<2> PasswordChecks(2);

constexpr std::size_t LongestPassword = 1024;

std::string LogIn(ServiceContext &context, const std::string &email, const std::string &password)
{
    const auto account = context.accounts.findByEmail(email);
    if (!account || password.size() > LongestPassword)
        return "WrongUsrPass!";
    PasswordChecks.acquire();
    const bool matches = PasswordMatches(account->passwordHash, password);
    PasswordChecks.release();
    if (!matches)
        return "WrongUsrPass!";
    if (account->disabled)
        return "AccDisabled!";
    const SettingsSnapshot settings = context.settings.current();
    const auto loginId = context.sessions.open(*account, std::size_t(settings.maxSessions), settings.sessionTimeout);
    if (!loginId)
        return "MaxClientsReached!";
    // One character between the keyword and the user name; the launcher skips it.
    return "LogIn Granted! " + account->userName + "|" + *loginId;
}

std::string LogOff(ServiceContext &context, const std::string &email, const std::string &loginId)
{
    bool belongs = false;
    const std::chrono::seconds timeout = context.settings.current().sessionTimeout;
    context.sessions.withSession(loginId, timeout, [&](Session &session) {
        belongs = session.email == LowerCaseEmail(email);
    });
    if (!belongs || !context.sessions.close(loginId))
        return "ErrLogOff!";
    return "LogOffOK!";
}

} // namespace

void HandleLogin(ServiceContext &context, const httplib::Request &request, httplib::Response &response)
{
    const auto message = FormField(request, "message");
    const auto email = FormField(request, "email");
    if (message == "LogIn Request.") {
        const auto password = FormField(request, "password");
        ReplyText(response, email && password ? LogIn(context, *email, *password) : "Error!");
    } else if (message == "LogOFF!") {
        const auto loginId = FormField(request, "loginid");
        ReplyText(response, email && loginId ? LogOff(context, *email, *loginId) : "ErrLogOff!");
    } else {
        ReplyText(response, "Error!");
    }
}

} // namespace service
