// The keep-alive: refreshes the caller's session and answers the fixed-position status text
//   1-4 "ON!|" or "OFF|", 5-7 "LO|" (log out) or "OK|", 8-11 ad count, 12 "|",
//   13-15 news count, 16 "|", 17.. launcher version then one version per catalog row, "^"-joined.
#include "service/Endpoints.h"

#include <cstdio>

namespace service {

std::string StatusText(const SettingsSnapshot &settings, bool logOut)
{
    char counts[16];
    std::snprintf(counts, sizeof counts, "%04d|%03d|", settings.adCount, settings.newsCount);
    std::string text = settings.online ? "ON!|" : "OFF|";
    text += logOut ? "LO|" : "OK|";
    text += counts;
    text += settings.launcherVersion;
    for (const std::string &version : settings.gameVersions)
        text += "^" + version;
    return text;
}

std::optional<KeepAlive> ReadKeepAlive(const HttpRequest &request)
{
    if (FormField(request, "message") != "Keep Me Loged!")
        return std::nullopt;
    // Before the first login the launcher sends the login id "0": there is no session to keep.
    const auto loginId = FormField(request, "loginid");
    if (!loginId || *loginId == "0")
        return KeepAlive{};
    return KeepAlive{SessionClaim{*loginId, FormField(request, "username").value_or(""), FormField(request, "email")}};
}

void HandleStatus(ServiceContext &context, const HttpRequest &request, HttpReply &response)
{
    const auto keepAlive = ReadKeepAlive(request);
    if (!keepAlive) {
        ReplyText(response, "Error!");
        return;
    }
    const auto settings = context.settings.current();
    const auto &claim = keepAlive->claim;
    const bool logOut = claim
                        && (!CheckedSession(context, *claim, settings->sessionTimeout)
                            || !context.sessions.refresh(claim->loginId, settings->sessionTimeout));
    ReplyText(response, StatusText(*settings, logOut));
}

} // namespace service
