// The event-driven HTTP server, over TLS or, behind a proxy on the same machine, plain: a few
// network threads serve every connection; an idle connection costs no thread and no wake-up. Each request is bounded in size and time, each
// client address in the number of connections it may hold open, and all of them together in
// number, below the descriptor limit.
#pragma once

#include "service/HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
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
    // Open connections in all; 0 takes the descriptor limit (RLIMIT_NOFILE) less room for the
    // service's own files. A setting may lower that, never raise it. A new connection beyond it
    // ends the one that has waited longest for its client (for its TLS handshake or its next
    // request), so that a new client is served at once however many sit idle.
    std::size_t connections = 0;
};

struct HttpEndpoint {
    std::string address;
    int port = 0; // 0 picks a free port
    // Without TLS: for a proxy on the same machine that ends TLS itself, so a loopback address
    // only. Requests are framed, bounded and timed alike either way.
    bool plainHttp = false;
    std::filesystem::path certificate; // TLS only
    std::filesystem::path privateKey;
};

// Where a request is answered.
enum class RequestPlace {
    NetworkThread, // quick work that never waits
    WaitingPool,   // work that waits on a database server: many such requests wait at once
    SlowPool,      // work that takes long (password checks): a small pool of its own, so that it
                   // never holds up the network threads
    Later,         // handed to `handleLater`, which answers when it can, from any thread
};

// Takes the reply of a request handed on, once; nothing (a failure) becomes 500 "Error!".
using LaterReply = std::function<void(std::optional<HttpReply>)>;

struct HttpApplication {
    // Fills in the reply; an exception becomes 500 "Error!".
    std::function<void(const HttpRequest &, HttpReply &)> handle;
    std::function<RequestPlace(const HttpRequest &)> placeOf;
    // For the requests placed Later. Returns at once; `reply` is called when the answer is there.
    std::function<void(const HttpRequest &, LaterReply reply)> handleLater;
    // Called when the network threads have stopped: the requests handed on get their answers
    // (which go nowhere now) and nothing more is answered.
    std::function<void()> stopLater;
};

struct HttpThreads {
    std::size_t network = 2;
    std::size_t waiting = 0; // none: the requests placed on it are answered on the network threads
    std::size_t slow = 2;
};

// Serves until SIGINT or SIGTERM. Prints "listening on https://ADDRESS:PORT" (plain:
// "http://") once ready. Throws ServiceError when the certificate, key or address cannot be
// used, and for plain HTTP on an address other than a loopback one.
void RunHttpServer(const HttpEndpoint &endpoint, const HttpLimits &limits, const HttpThreads &threads,
                    const HttpApplication &application, std::ostream &out);

} // namespace service
