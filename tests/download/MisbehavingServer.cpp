/*
 * Runs an HTTPS server on loopback whose replies are chosen by the requested file name, so that a
 * test picks a fault through the name it downloads. A single handler counts each request and then
 * either sets an error status or installs a content provider that httplib calls block by block.
 * The counts are shared between the server's threads and the test, so a mutex guards them. The
 * constructor returns only once the server is listening, and the destructor first frees a reply
 * that is being held, then stops the server and joins its thread.
 */
#include "MisbehavingServer.h"

#include <chrono>
#include <httplib.h>
#include <thread>

using namespace std::chrono_literals;

namespace {
constexpr std::size_t KiB = 1024;

} // namespace

MisbehavingServer::MisbehavingServer()
    : Server(std::make_unique<httplib::SSLServer>(QUORVEL_TEST_CERT_DIR "/server.pem",
                                                  QUORVEL_TEST_CERT_DIR "/server.key"))
{
    // httplib sends HEAD requests through the Get handlers too, so this one handler answers both
    // the size query and the transfer.
    Server->Get(R"(/files/(.+))", [this](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.matches[1];
        const bool head = req.method == "HEAD";
        // Counting comes first, so Gets(name) below already includes the current request. For
        // busy-2 the GETs compare 1 <= 2, 2 <= 2 and 3 <= 2, and the third is served.
        Count(req.method, name);
        // Announces one length and sends another: a smaller `send` cuts the reply there, either by
        // closing the connection or, with holdAtCut, by keeping it open and silent.
        auto serve = [&](std::size_t announced, std::size_t send, std::size_t block,
                         std::chrono::milliseconds pause, bool holdAtCut) {
            // The provider runs after this handler has returned, so it shares ownership of the
            // content and captures the other values by copy.
            auto content = std::make_shared<std::string>(Content(announced));
            res.set_content_provider(
                announced, "application/octet-stream",
                [this, content, send, block, pause, holdAtCut](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                    // Reached only when less is sent than announced, since httplib stops asking
                    // once the announced length is written. Returning false makes it drop the
                    // connection.
                    if (offset >= send) {
                        // The wait has to watch Stopping, or a held reply would keep the server
                        // from shutting down.
                        while (holdAtCut && !Stopping)
                            std::this_thread::sleep_for(10ms);
                        return false;
                    }
                    if (pause.count() > 0 && offset > 0)
                        std::this_thread::sleep_for(pause);
                    // The block never crosses the cut: short sends 64 KiB twice and then meets
                    // offset 131072, where it ends.
                    const std::size_t n = std::min(block, send - offset);
                    return sink.write(content->data() + offset, n);
                });
        };
        if (name.rfind("ok-", 0) == 0) {
            const std::size_t size = std::stoul(name.substr(3));
            serve(size, size, 256 * KiB, 0ms, false);
        } else if (name.rfind("unannounced-", 0) == 0) {
            // Chunked: neither the size query nor the reply says how long the file is.
            const std::size_t size = std::stoul(name.substr(12));
            auto content = std::make_shared<std::string>(Content(size));
            res.set_chunked_content_provider("application/octet-stream",
                                             [content](std::size_t offset, httplib::DataSink &sink) {
                                                 if (offset >= content->size()) {
                                                     // A chunked reply has no length, so done() is what
                                                     // tells the client that the file is complete.
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::size_t n = std::min<std::size_t>(64 * KiB, content->size() - offset);
                                                 return sink.write(content->data() + offset, n);
                                             });
        } else if (name == "missing") {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        } else if (name == "forbidden") {
            res.status = 403;
            res.set_content("forbidden", "text/plain");
        } else if (name.rfind("busy-", 0) == 0) {
            // HEAD is answered with the size even while GETs are refused, so the failure falls in
            // the transfer and not in the size query.
            if (!head && Gets(name) <= std::stoi(name.substr(5))) {
                res.status = 503;
                res.set_content("busy", "text/plain");
            } else {
                serve(64 * KiB, 64 * KiB, 64 * KiB, 0ms, false);
            }
        } else if (name == "toomany") {
            res.status = 429;
            res.set_content("slow down", "text/plain");
        } else if (name == "short") {
            serve(256 * KiB, 128 * KiB, 64 * KiB, 0ms, false);
        } else if (name == "drop-once") {
            const bool drop = !head && Gets(name) == 1;
            serve(256 * KiB, drop ? 128 * KiB : 256 * KiB, 64 * KiB, 0ms, false);
        } else if (name == "lying") {
            if (head)
                serve(256 * KiB, 256 * KiB, 64 * KiB, 0ms, false);
            else
                serve(100 * KiB, 100 * KiB, 64 * KiB, 0ms, false);
        } else if (name == "stall") {
            serve(256 * KiB, 64 * KiB, 64 * KiB, 0ms, true);
        } else if (name == "slow") {
            serve(4096 * KiB, 4096 * KiB, 16 * KiB, 20ms, false);
        } else {
            res.status = 500;
        }
    });
    // Binding here, before the thread starts, fixes the port, so BaseUrl() is valid as soon as the
    // constructor returns.
    Port = Server->bind_to_any_port("127.0.0.1");
    Thread = std::thread([this] { Server->listen_after_bind(); });
    // A stop() before the accept loop runs is lost and the join would wait for ever: a test
    // that never calls the server ends at once, so wait until it listens.
    while (!Server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MisbehavingServer::~MisbehavingServer()
{
    // This must come before stop() and join(): a handler held in the stall loop ends only when it
    // sees the flag.
    Stopping = true;
    Server->stop();
    Thread.join();
}

QString MisbehavingServer::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/files/").arg(Port);
}

QString MisbehavingServer::CaFile()
{
    return QStringLiteral(QUORVEL_TEST_CERT_DIR "/ca.pem");
}

// A generator with a fixed start, so equal sizes give equal bytes and a test can rebuild what the
// server sent. The unsigned arithmetic wraps by design, and the top byte is taken because the low
// bits of such a generator repeat after short periods.
std::string MisbehavingServer::Content(std::size_t size)
{
    std::string content(size, '\0');
    std::uint32_t state = 0x9e3779b9u;
    for (char &c : content) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return content;
}

int MisbehavingServer::Count(const std::string &method, const std::string &name)
{
    std::lock_guard guard(Lock);
    return ++Requests[method + " " + name];
}

// A name that was never requested gets an entry of 0 from operator[], so asking for it is fine and
// returns 0.
int MisbehavingServer::Gets(const std::string &name)
{
    std::lock_guard guard(Lock);
    return Requests["GET " + name];
}

int MisbehavingServer::Heads(const std::string &name)
{
    std::lock_guard guard(Lock);
    return Requests["HEAD " + name];
}
