#include "ServiceFixture.h"

#include "PostgresServer.h"

#include <QCoreApplication>

#include <memory>

namespace {

// With --storage=postgresql on the test program's command line, every service of these tests
// that is not given a database keeps its storage in PostgreSQL instead of its data folder: one
// private server for the program's run, a new database for each service.
class PostgresStorage : public ::testing::Environment {
public:
    void TearDown() override { server.reset(); }
    std::unique_ptr<PostgresServer> server;
};
auto *const Storage = static_cast<PostgresStorage *>(::testing::AddGlobalTestEnvironment(new PostgresStorage));

QString DefaultDatabase()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("--storage=postgresql")))
        return {};
    if (!Storage->server)
        Storage->server = std::make_unique<PostgresServer>();
    if (!Storage->server->running()) {
        ADD_FAILURE() << "no PostgreSQL server for --storage=postgresql: " << Storage->server->lastError().toStdString();
        return {};
    }
    return Storage->server->createDatabase();
}

} // namespace

RunningService::RunningService(const QString &database)
    : process_(database.isEmpty() ? DefaultDatabase() : database)
{
    EXPECT_TRUE(process_.ready()) << process_.lastError().toStdString();
}

RunningService::~RunningService() = default;

int RunningService::command(const QStringList &args, const QByteArray &input, QByteArray *output, QByteArray *errors)
{
    const int status = process_.command(args, input, output, errors);
    EXPECT_NE(status, -1) << "quorvel-service " << args.join(' ').toStdString() << " did not end";
    return status;
}

void RunningService::addUser(const std::string &email, const std::string &name, const std::string &password)
{
    ASSERT_TRUE(process_.addUser(QString::fromStdString(email), QString::fromStdString(name),
                                 QString::fromStdString(password)))
        << process_.lastError().toStdString();
}

void RunningService::start(const QStringList &options, rlim_t descriptorLimit)
{
    ASSERT_TRUE(process_.start(options, descriptorLimit)) << process_.lastError().toStdString();
}

std::unique_ptr<httplib::SSLClient> RunningService::client() const
{
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port());
    client->set_ca_cert_path(authorityFile().toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(30);
    client->set_tcp_nodelay(true);
    return client;
}

std::string RunningService::post(const std::string &path, const httplib::Params &fields) const
{
    const auto result = client()->Post(path.c_str(), fields);
    EXPECT_TRUE(result) << "no reply to " << path << ": " << httplib::to_string(result.error());
    return result ? result->body : std::string();
}

httplib::Result RunningService::get(const std::string &path, const httplib::Headers &headers) const
{
    return client()->Get(path.c_str(), headers);
}

std::string RunningService::login(const std::string &email, const std::string &password) const
{
    return post("/game/login.server.php", {{"message", "LogIn Request."}, {"email", email}, {"password", password}});
}

std::string RunningService::status(const std::string &loginId, const std::string &email,
                                   const std::string &userName) const
{
    httplib::Params fields{{"message", "Keep Me Loged!"}, {"loginid", loginId}};
    if (!email.empty())
        fields.emplace("email", email);
    if (!userName.empty())
        fields.emplace("username", userName);
    return post("/game/check.server.php", fields);
}

std::string RunningService::chat(const std::string &userName, const std::string &loginId,
                                 const httplib::Params &fields) const
{
    httplib::Params all = fields;
    all.emplace("username", userName);
    all.emplace("loginid", loginId);
    return post("/game/chat.php", all);
}

std::string LoginIdOf(const std::string &reply)
{
    const auto bar = reply.rfind('|');
    if (!reply.starts_with("LogIn Granted!") || bar == std::string::npos || bar < 15)
        return {};
    return reply.substr(bar + 1);
}

void ServiceTest::SetUp()
{
    for (const char *name : {"alice", "bob", "carol"})
        service.addUser(std::string(name) + "@example.com", name, std::string(name) + "-pw");
    service.start();
}
