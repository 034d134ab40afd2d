// HEAD and GET of the files in the download folder; Range requests get 206.
#pragma once

#include "service/Storage.h"

#include <httplib.h>

#include <string_view>

namespace service {

// A plain file name: letters, digits, '.', '_', '-', not starting with '.'. Anything that could
// name another folder ("..", "/", "\", NUL, percent-decoded tricks) fails.
bool IsPlainFileName(std::string_view name);

// Streams the file from disk (never held in memory); 404 for a missing or refused name.
void HandleDownload(const DataFolder &folder, const httplib::Request &request, httplib::Response &response);

} // namespace service
