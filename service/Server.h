// The service over HTTPS (or plain HTTP behind a proxy on the same machine): its routes,
// limits and the storage they work on.
#pragma once

#include "service/DataFolder.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

namespace service {

struct ServeOptions {
    std::string address = "127.0.0.1";
    int port = 8443; // 0 picks a free port
    // No TLS, for a proxy on this machine that ends it (nginx): a loopback address only.
    bool plainHttp = false;
    std::filesystem::path certificate; // TLS only
    std::filesystem::path privateKey;
    // Network threads; connections do not hold one each, so the cores are enough.
    std::size_t threads = 2;
    // Open connections one client address may hold: a launcher uses two, a household a few.
    std::size_t connectionsPerAddress = 64;
    // Open connections in all; 0: the descriptor limit less room for the service's own files.
    // When full, a new connection ends the one that has been idle longest.
    std::size_t maxConnections = 0;
    // A reverse proxy's address: the client of its requests is the one it names in X-Real-IP.
    std::string trustedProxy;
};

// Serves until SIGINT or SIGTERM. Prints "listening on https://ADDRESS:PORT" (or http://) once ready.
void Serve(const ServiceData &data, const ServeOptions &options, std::ostream &out);

} // namespace service
