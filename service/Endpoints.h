// The form endpoints under /game/.
#pragma once

#include "service/ServiceContext.h"

namespace service {

// POST /game/login.server.php: "LogIn Request." and "LogOFF!".
void HandleLogin(ServiceContext &context, const HttpRequest &request, HttpReply &response);
// POST /game/check.server.php: keep-alive and the fixed-position status text.
void HandleStatus(ServiceContext &context, const HttpRequest &request, HttpReply &response);
// POST /game/chat.php: chat commands and polls.
void HandleChat(ServiceContext &context, const HttpRequest &request, HttpReply &response);

// The parts of the keep-alive and the chat poll that a service on a database server also uses
// to answer many of them at once.
struct KeepAlive {
    std::optional<SessionClaim> claim; // none before the first login: only the status is asked
};
// Nothing when the request is no keep-alive (its reply is "Error!").
std::optional<KeepAlive> ReadKeepAlive(const HttpRequest &request);
// The status text a keep-alive is answered with.
std::string StatusText(const SettingsSnapshot &settings, bool logOut);
// The session a chat request says it comes from; nothing when it names none (its reply is "").
std::optional<SessionClaim> ChatSender(const HttpRequest &request);
// Whether a chat request only asks for the lines waiting for its session.
bool IsChatPoll(const HttpRequest &request);
// The read of the session's lines the chat request asks for with its reply: acknowledging
// the lines its launcher has shown, when it says (NumberedChatLines.h).
InboxRead ChatInboxRead(const HttpRequest &request, const std::string &loginId);

} // namespace service
