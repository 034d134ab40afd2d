// The small web site: home page, the pages the launcher links to, advertisement pages.
#pragma once

#include "service/DataFolder.h"

#include "service/HttpMessage.h"

#include <string>
#include <string_view>

namespace service {

std::string EscapeHtml(std::string_view text);

// "/": the home page.
void HandleHomePage(const HttpRequest &request, HttpReply &response);
// "/index.php?id=forgot-password|register|invite-a-friend|donate".
void HandleIndexPage(const HttpRequest &request, HttpReply &response);
// "/ads/ad<N>.html": the file ads/ad<N>.html of the data folder, opened like a download (a
// regular file of at most 1 MiB; no link followed).
void HandleAdPage(const DataFolder &folder, const HttpRequest &request, HttpReply &response);
// Anything else.
void ReplyNotFoundPage(HttpReply &response);

} // namespace service
