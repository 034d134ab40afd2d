#include "ServiceFixture.h"


QString BinDir()
{
    return qEnvironmentVariable("QUORVEL_BIN_DIR", QStringLiteral(QUORVEL_DEFAULT_BIN_DIR));
}

namespace {

QString SourceDir()
{
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR", QStringLiteral(QUORVEL_DEFAULT_SOURCE_DIR));
}

} // namespace

RunningService::RunningService()
{
    QProcess certs;
    certs.start(SourceDir() + "/scripts/make-certs.sh", {dir_.filePath("certs")});
    EXPECT_TRUE(certs.waitForFinished(60000));
    EXPECT_EQ(certs.exitCode(), 0) << certs.readAllStandardError().toStdString();
    EXPECT_EQ(command({"init"}), 0);
}

RunningService::~RunningService()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(10000))
            server_.kill();
        server_.waitForFinished(5000);
    }
}

int RunningService::command(const QStringList &args, const QByteArray &input, QByteArray *output, QByteArray *errors)
{
    QProcess process;
    QStringList all = args;
    all.insert(1, dataDir()); // COMMAND DATA_DIR ARGUMENTS...
    process.start(BinDir() + "/quorvel-service", all);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void RunningService::addUser(const std::string &email, const std::string &name, const std::string &password)
{
    ASSERT_EQ(command({"add-user", QString::fromStdString(email), QString::fromStdString(name)},
                      QByteArray::fromStdString(password + "\n")),
              0);
}

void RunningService::start()
{
    server_.start(BinDir() + "/quorvel-service",
                  {"serve", dataDir(), "--port", "0", "--threads", "64", "--cert", dir_.filePath("certs/server.pem"),
                   "--key", dir_.filePath("certs/server.key")});
    QByteArray line;
    while (!line.contains('\n') && server_.waitForReadyRead(30000))
        line += server_.readAllStandardOutput();
    const QByteArray prefix = "listening on https://127.0.0.1:";
    ASSERT_TRUE(line.startsWith(prefix)) << line.toStdString() << server_.readAllStandardError().toStdString();
    port_ = line.mid(prefix.size()).trimmed().toInt();
    ASSERT_GT(port_, 0);
}

std::unique_ptr<httplib::SSLClient> RunningService::client() const
{
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->set_ca_cert_path(dir_.filePath("certs/ca.pem").toStdString().c_str());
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
