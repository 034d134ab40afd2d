// One progress report of a running download.
#pragma once

#include <cstdint>

struct DownloadProgress {
    std::int64_t Received = 0;  // bytes written to the file so far
    std::int64_t Total = -1;    // announced size in bytes, -1 when the server gave none
    std::int64_t ElapsedMs = 0; // since the transfer (GET) started
    std::int64_t ResumedFrom = 0; // bytes a kept part already had when the transfer started
};
