#include "service/Server.h"

#include "service/Downloads.h"
#include "service/Endpoints.h"
#include "service/Pages.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

namespace service {

namespace {

// Form bodies are small; anything larger is refused before it is read.
constexpr std::size_t LargestRequestBody = 64 * 1024;

void RequireReadable(const std::filesystem::path &file, const char *what)
{
    if (file.empty() || !std::ifstream(file).good())
        throw ServiceError(std::string("Cannot read the ") + what + " file '" + file.string() + "'.");
}

void AddRoutes(httplib::Server &server, ServiceContext &context)
{
    const auto form = [&context](void (*handler)(ServiceContext &, const httplib::Request &, httplib::Response &)) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response) {
            handler(context, request, response);
        };
    };
    server.Post("/game/login.server.php", form(HandleLogin));
    server.Post("/game/check.server.php", form(HandleStatus));
    server.Post("/game/chat.php", form(HandleChat));
    // HEAD is answered by the GET handlers, with the length and without the body.
    server.Get(R"(/download/(.*))", [&context](const httplib::Request &request, httplib::Response &response) {
        HandleDownload(context.folder, request, response);
    });
    server.Get(R"(/ads/ad([0-9]{1,6})\.html)", [&context](const httplib::Request &request, httplib::Response &response) {
        HandleAdPage(context.folder, request, response);
    });
    server.Get("/", HandleHomePage);
    server.Get("/index.php", HandleIndexPage);
}

void ConfigureServer(httplib::Server &server, const ServeOptions &options, int &listeningSocket)
{
    const std::size_t threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(std::numeric_limits<int>::max());
    server.set_keep_alive_timeout(15);
    server.set_read_timeout(10);
    server.set_write_timeout(30);
    server.set_payload_max_length(LargestRequestBody);
    // Headers and body are separate writes: without this, Nagle holds the body back until the
    // peer's delayed acknowledgement (up to 40 ms).
    server.set_tcp_nodelay(true);
    // Remember the listening socket to widen its backlog after bind.
    server.set_socket_options([&listeningSocket](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listeningSocket = socket;
    });
    server.set_error_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.body.empty())
            response.set_content("Error!", "text/plain; charset=utf-8");
    });
    server.set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        response.status = 500;
        response.set_content("Error!", "text/plain; charset=utf-8");
    });
}

// SIGINT and SIGTERM stop the server from a thread of their own.
std::thread StopOnSignal(httplib::Server &server, std::atomic<bool> &stopped)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return std::thread([&server, &stopped, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        stopped = true;
        server.stop();
    });
}

} // namespace

void Serve(const DataFolder &folder, const ServeOptions &options, std::ostream &out)
{
    RequireReadable(options.certificate, "certificate");
    RequireReadable(options.privateKey, "private key");
    Storage storage(folder, false);
    Accounts accounts(storage);
    ServiceSettings settings(storage);
    SessionTable sessions;
    ServiceContext context{folder, storage, accounts, settings, sessions};

    // A peer that goes away mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    httplib::SSLServer server(options.certificate.c_str(), options.privateKey.c_str());
    if (!server.is_valid())
        throw ServiceError("The certificate and private key could not be loaded as a TLS pair.");
    SSL_CTX_set_min_proto_version(server.ssl_context(), TLS1_2_VERSION);
    int listeningSocket = -1;
    ConfigureServer(server, options, listeningSocket);
    AddRoutes(server, context);

    const int port = options.port == 0 ? server.bind_to_any_port(options.address)
                                       : (server.bind_to_port(options.address, options.port) ? options.port : -1);
    if (port <= 0)
        throw ServiceError("Cannot listen on " + options.address + " port " + std::to_string(options.port) + ".");
    // The library listens with a backlog of 5; hundreds of launchers may connect at once.
    ::listen(listeningSocket, SOMAXCONN);

    std::atomic<bool> stopped{false};
    std::thread signalThread = StopOnSignal(server, stopped);
    out << "listening on https://" << options.address << ":" << port << std::endl;
    const bool ok = server.listen_after_bind();
    if (!stopped) // wake the signal thread so that it can end
        pthread_kill(signalThread.native_handle(), SIGTERM);
    signalThread.join();
    if (!ok && !stopped)
        throw ServiceError("The server stopped because of a network error.");
}

} // namespace service
