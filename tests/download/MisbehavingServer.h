// A local HTTPS file server for download tests. Every file name picks a behaviour:
//   ok-<bytes>       the file, whole
//   missing          404
//   forbidden        403
//   busy-<n>         503 for the first n GETs, then the 64 KiB file
//   toomany          429 always
//   short            announces 256 KiB, sends half, closes the connection
//   drop-once        like short on the first GET, whole on the next
//   lying            HEAD announces 256 KiB, GET a complete reply of 100 KiB
//   stall            sends 64 KiB of 256 KiB, then nothing until the server stops
//   slow             4 MiB in 16 KiB blocks, 20 ms apart
#pragma once

#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

class MisbehavingServer {
public:
    MisbehavingServer();
    ~MisbehavingServer();

    QString BaseUrl() const;
    // The authority that signed the server's certificate (for QUORVEL_CA_FILE).
    static QString CaFile();
    // The bytes of a file of `size` bytes (the same for every name).
    static std::string Content(std::size_t size);

    int Gets(const std::string &name);
    int Heads(const std::string &name);

private:
    int Count(const std::string &method, const std::string &name);

    std::unique_ptr<httplib::SSLServer> Server;
    std::thread Thread;
    int Port = 0;
    std::atomic<bool> Stopping{false};
    std::mutex Lock;
    std::map<std::string, int> Requests; // "GET name" -> count
};
