#include "service/Server.h"

#include "service/Backend.h"
#include "service/Downloads.h"
#include "service/Endpoints.h"
#include "service/HttpsServer.h"
#include "service/Pages.h"

#include <fstream>
#include <regex>

namespace service {

namespace {

// Each Argon2id check takes 64 MiB and most of a core: logins get two threads of their own.
constexpr std::size_t PasswordThreads = 2;
// With the storage on a database server every keep-alive and chat request waits on it. The
// requests of the moment wait together (and share its statements), on threads of their own,
// while the network threads go on with the connections.
constexpr std::size_t DatabaseWaitingThreads = 64;

const std::string LoginPath = "/game/login.server.php";

void RequireReadable(const std::filesystem::path &file, const char *what)
{
    if (file.empty() || !std::ifstream(file).good())
        throw ServiceError(std::string("Cannot read the ") + what + " file '" + file.string() + "'.");
}

// Whole-path match of a route's pattern; fills the request's groups.
bool Matches(const std::regex &pattern, HttpRequest &request)
{
    std::smatch groups;
    if (!std::regex_match(request.path, groups, pattern))
        return false;
    request.matches.assign(groups.begin(), groups.end());
    return true;
}

void Route(ServiceContext &context, const HttpRequest &request, HttpReply &reply)
{
    static const std::regex DownloadPath(R"(/download/(.*))");
    static const std::regex AdPath(R"(/ads/ad([0-9]{1,6})\.html)");
    if (request.method == "POST") {
        if (request.path == LoginPath)
            return HandleLogin(context, request, reply);
        if (request.path == "/game/check.server.php")
            return HandleStatus(context, request, reply);
        if (request.path == "/game/chat.php")
            return HandleChat(context, request, reply);
    } else if (request.method == "GET" || request.method == "HEAD") {
        // HEAD is answered like GET, with the length and without the body. The route's
        // pattern fills in the groups of a copy.
        HttpRequest routed = request;
        if (Matches(DownloadPath, routed))
            return HandleDownload(context.folder, routed, reply);
        if (Matches(AdPath, routed))
            return HandleAdPage(context.folder, routed, reply);
        if (request.path == "/")
            return HandleHomePage(request, reply);
        if (request.path == "/index.php")
            return HandleIndexPage(request, reply);
    } else if (request.method != "PUT" && request.method != "DELETE" && request.method != "OPTIONS"
               && request.method != "PATCH") {
        reply.status = 400; // not an HTTP method at all
        return;
    }
    reply.status = 404;
}

} // namespace

void Serve(const ServiceData &data, const ServeOptions &options, std::ostream &out)
{
    RequireReadable(options.certificate, "certificate");
    RequireReadable(options.privateKey, "private key");
    const Backend backend = OpenBackend(data, false);
    Accounts accounts(*backend.database);
    ServiceSettings settings(*backend.database);
    StandInPasswordHash(); // made before the first login, which would otherwise pay for it
    ServiceContext context{data.folder, accounts, settings, *backend.sessions, *backend.loginBackOff};

    HttpApplication application;
    application.handle = [&context](const HttpRequest &request, HttpReply &reply) { Route(context, request, reply); };
    application.placeOf = [](const HttpRequest &request) {
        if (request.method != "POST")
            return RequestPlace::NetworkThread;
        return request.path == LoginPath ? RequestPlace::SlowPool : RequestPlace::WaitingPool;
    };
    HttpLimits limits;
    limits.connectionsPerAddress = options.connectionsPerAddress;
    const HttpThreads threads{options.threads, data.databaseUrl.empty() ? 0 : DatabaseWaitingThreads,
                              PasswordThreads};
    RunHttpsServer({options.address, options.port, options.certificate, options.privateKey}, limits, threads,
                   application, out);
}

} // namespace service
