// The small web site: home page, the pages the launcher links to, advertisement pages.
#pragma once

#include "service/Storage.h"

#include <httplib.h>

#include <string>
#include <string_view>

namespace service {

std::string EscapeHtml(std::string_view text);

// "/": the home page.
void HandleHomePage(const httplib::Request &request, httplib::Response &response);
// "/index.php?id=forgot-password|register|invite-a-friend|donate".
void HandleIndexPage(const httplib::Request &request, httplib::Response &response);
// "/ads/ad<N>.html": the file ads/ad<N>.html of the data folder.
void HandleAdPage(const DataFolder &folder, const httplib::Request &request, httplib::Response &response);
// Anything else.
void ReplyNotFoundPage(httplib::Response &response);

} // namespace service
