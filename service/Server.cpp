#include "service/Server.h"

#include "service/Backend.h"
#include "service/Downloads.h"
#include "service/Endpoints.h"
#include "service/HttpServer.h"
#include "service/Pages.h"
#include "service/PollBatches.h"

#include <fstream>
#include <optional>
#include <regex>

namespace service {

namespace {

// Each Argon2id check takes 64 MiB and most of a core: logins get two threads of their own.
constexpr std::size_t PasswordThreads = 2;
// With the storage on a database server the chat requests other than polls (sends, whispers,
// joins) wait on it, on threads of their own, while the network threads go on. The keep-alives
// and polls, most of all requests, are answered in batches (PollBatches).
constexpr std::size_t DatabaseWaitingThreads = 8;

const std::string LoginPath = "/game/login.server.php";
const std::string StatusPath = "/game/check.server.php";
const std::string ChatPath = "/game/chat.php";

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
        if (request.path == StatusPath)
            return HandleStatus(context, request, reply);
        if (request.path == ChatPath)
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
    if (!options.plainHttp) {
        RequireReadable(options.certificate, "certificate");
        RequireReadable(options.privateKey, "private key");
    }
    const Backend backend = OpenBackend(data, false);
    Accounts accounts(*backend.database);
    ServiceSettings settings(*backend.database);
    StandInPasswordHash(); // made before the first login, which would otherwise pay for it
    ServiceContext context{data.folder, accounts, settings, *backend.sessions, *backend.loginBackOff,
                           options.trustedProxy};

    HttpApplication application;
    application.handle = [&context](const HttpRequest &request, HttpReply &reply) { Route(context, request, reply); };
    const bool onDatabaseServer = !data.databaseUrl.empty();
    std::optional<PollBatches> polls;
    if (onDatabaseServer) {
        polls.emplace(context);
        application.handleLater = [&polls](const HttpRequest &request, LaterReply reply) {
            const auto kind = request.path == StatusPath ? PollRequest::Kind::KeepAlive : PollRequest::Kind::ChatPoll;
            polls->add({kind, request}, std::move(reply));
        };
        application.stopLater = [&polls] { polls->stop(); };
    }
    application.placeOf = [onDatabaseServer](const HttpRequest &request) {
        if (request.method != "POST")
            return RequestPlace::NetworkThread;
        if (request.path == LoginPath)
            return RequestPlace::SlowPool;
        const bool poll = request.path == StatusPath || (request.path == ChatPath && IsChatPoll(request));
        return onDatabaseServer && poll ? RequestPlace::Later : RequestPlace::WaitingPool;
    };
    HttpLimits limits;
    limits.connectionsPerAddress = options.connectionsPerAddress;
    limits.connections = options.maxConnections;
    const HttpThreads threads{options.threads, onDatabaseServer ? DatabaseWaitingThreads : 0, PasswordThreads};
    RunHttpServer({options.address, options.port, options.plainHttp, options.certificate, options.privateKey}, limits,
                  threads, application, out);
}

} // namespace service
