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

} // namespace service
