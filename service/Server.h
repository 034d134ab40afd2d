// The HTTPS server: TLS set-up, routes, and the thread pool for kept-alive connections.
#pragma once

#include "service/Storage.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

namespace service {

struct ServeOptions {
    std::string address = "127.0.0.1";
    int port = 8443; // 0 picks a free port
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    // Each kept-alive connection holds one thread while it is open: two per launcher and spare.
    std::size_t threads = 1024;
};

// Serves until SIGINT or SIGTERM. Prints "listening on https://ADDRESS:PORT" once ready.
void Serve(const DataFolder &folder, const ServeOptions &options, std::ostream &out);

} // namespace service
