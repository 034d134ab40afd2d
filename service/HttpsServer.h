// The event-driven HTTPS server: a few network threads serve every connection; an idle
// connection costs no thread and no wake-up. Each request is bounded in size and time, and
// each client address in the number of connections it may hold open.
#pragma once

#include "service/HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace service {

struct HttpLimits {
    std::chrono::seconds keepAliveIdle{15};   // waiting for the next request's first byte
    std::chrono::seconds headerDeadline{10};  // from the first byte to the end of the header block
    std::chrono::seconds requestDeadline{30}; // from the first byte to the end of the body
    std::chrono::seconds writeStall{30};      // one write of a reply making no progress
    std::size_t largestHeaderBlock = 16 * 1024;
    std::size_t largestBody = 64 * 1024;
    std::size_t connectionsPerAddress = 64;
};

struct HttpsEndpoint {
    std::string address;
    int port = 0; // 0 picks a free port
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
};

struct HttpApplication {
    // Fills in the reply; an exception becomes 500 "Error!".
    std::function<void(const HttpRequest &, HttpReply &)> handle;
    // Requests that may take long (password checks) run on a small pool of their own, so that
    // they never hold up the network threads.
    std::function<bool(const HttpRequest &)> isSlow;
};

// Serves until SIGINT or SIGTERM. Prints "listening on https://ADDRESS:PORT" once ready.
// Throws ServiceError when the certificate, key or address cannot be used.
void RunHttpsServer(const HttpsEndpoint &endpoint, const HttpLimits &limits, std::size_t networkThreads,
                    std::size_t slowThreads, const HttpApplication &application, std::ostream &out);

} // namespace service
