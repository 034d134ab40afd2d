// The plain-HTTP listener for a proxy on the same machine (nginx ending TLS): the same service
// and the same framing, deadlines and limits as over TLS, on a loopback address only.
#include "RawConnections.h"
#include "ServiceFixture.h"

#include <QProcess>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// `quorvel-service serve DATA_DIR --plain-http` on the data folder of a RunningService.
class PlainService {
public:
    PlainService(const RunningService &data, const QStringList &options)
    {
        QStringList args{"serve", data.dataDir(), "--plain-http", "--port", "0"};
        process_.start(BinDir() + "/quorvel-service", args + options);
    }
    ~PlainService()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(5000);
    }

    // The first line it printed, once it ended it ("listening on ..." or nothing).
    std::string firstLine()
    {
        QByteArray line;
        while (!line.contains('\n') && process_.waitForReadyRead(30000))
            line += process_.readAllStandardOutput();
        return line.trimmed().toStdString();
    }
    // Serves: its port, 0 when it did not start.
    int port(const std::string &address = "127.0.0.1")
    {
        const std::string line = firstLine(), prefix = "listening on http://" + address + ":";
        EXPECT_TRUE(line.starts_with(prefix)) << line << process_.readAllStandardError().toStdString();
        return line.starts_with(prefix) ? std::stoi(line.substr(prefix.size())) : 0;
    }
    // Refused to serve: its exit status and what it wrote on standard error.
    std::pair<int, std::string> refusal()
    {
        process_.waitForFinished(60000);
        return {process_.state() == QProcess::NotRunning ? process_.exitCode() : -1,
                process_.readAllStandardError().toStdString()};
    }

private:
    QProcess process_;
};

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(std::size_t(sent));
    }
    return true;
}

// Sends `request` on a new connection and reads until the service ends it (or `time` is up).
std::string Exchange(int port, std::string_view request, std::chrono::seconds time = std::chrono::seconds(20))
{
    RawConnection connection(port);
    EXPECT_TRUE(connection.connected());
    SendAll(connection.fd(), request); // refused early, the rest of it may find the connection closed
    std::string received;
    const auto until = Clock::now() + time;
    while (Clock::now() < until) {
        pollfd watch{connection.fd(), POLLIN, 0};
        if (::poll(&watch, 1, 100) <= 0)
            continue;
        char bytes[4096];
        const ssize_t got = ::recv(connection.fd(), bytes, sizeof bytes, 0);
        if (got <= 0)
            break;
        received.append(bytes, std::size_t(got));
    }
    return received;
}

std::string Post(const std::string &path, const std::string &body, const std::string &extraHeaders = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

class PlainHttpTest : public ServiceTest {
protected:
    int startPlain(const QStringList &options = {})
    {
        plain_ = std::make_unique<PlainService>(service, options);
        return plain_->port();
    }
    std::unique_ptr<PlainService> plain_;
};

} // namespace

TEST_F(PlainHttpTest, ServesTheServiceLikeTheTlsListener)
{
    const int port = startPlain({"--trusted-proxy", "127.0.0.1"});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const auto login = client.Post("/game/login.server.php",
                                   httplib::Params{{"message", "LogIn Request."}, {"email", "alice@example.com"},
                                                   {"password", "alice-pw"}});
    ASSERT_TRUE(login);
    const std::string loginId = LoginIdOf(login->body);
    ASSERT_FALSE(loginId.empty()) << login->body;
    // On the same kept-alive connection, as nginx sends its requests.
    const auto status = client.Post("/game/check.server.php",
                                    httplib::Params{{"message", "Keep Me Loged!"}, {"loginid", loginId},
                                                    {"email", "alice@example.com"}, {"username", "alice"}});
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->body.starts_with("ON!|OK|")) << status->body;
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(PlainHttpTest, IsRefusedOnEveryAddressButLoopback)
{
    for (const char *address : {"0.0.0.0", "::", "192.0.2.1"}) {
        PlainService refused(service, {"--address", address});
        const auto [status, errors] = refused.refusal();
        EXPECT_EQ(status, 1) << address;
        EXPECT_NE(errors.find("Plain HTTP is served on a loopback address only"), std::string::npos)
            << address << ": " << errors;
    }
    // Any of 127.0.0.0/8 is loopback.
    PlainService other(service, {"--address", "127.0.0.2"});
    EXPECT_GT(other.port("127.0.0.2"), 0);
    // TLS files with plain HTTP would read as a TLS listener that is not one.
    PlainService withTls(service, {"--cert", "server.pem", "--key", "server.key"});
    const auto [status, errors] = withTls.refusal();
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("takes no --cert or --key"), std::string::npos) << errors;
}

TEST_F(PlainHttpTest, KeepsTheLimitsOfTheTlsListener)
{
    const int port = startPlain({"--connections-per-address", "3"});
    ASSERT_GT(port, 0);
    const std::string login = "message=LogIn+Request.&email=alice%40example.com&password=alice-pw";
    struct Case {
        const char *what;
        std::string request;
        const char *statusLine;
    };
    const Case cases[] = {
        {"a request within the limits", Post("/game/login.server.php", login), "HTTP/1.1 200 OK"},
        {"a header block over 16 KiB",
         "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(17 * 1024, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 "},
        {"a body over 64 KiB", Post("/game/login.server.php", login + "&f=" + std::string(64 * 1024, 'a')),
         "HTTP/1.1 413 "},
        // Where a proxy in front and the service could disagree on the end of the request.
        {"a body framed by another coding than chunked",
         Post("/game/login.server.php", "0\r\n\r\n", "Transfer-Encoding: gzip, chunked\r\n"), "HTTP/1.1 400 "},
        {"a Transfer-Encoding beside a Content-Length",
         Post("/game/login.server.php", "0\r\n\r\n", "Transfer-Encoding: chunked\r\n"), "HTTP/1.1 400 "},
    };
    for (const Case &c : cases) {
        const std::string reply = Exchange(port, c.request);
        EXPECT_TRUE(reply.starts_with(c.statusLine)) << c.what << ": " << reply.substr(0, 200);
    }

    // Connections per client address (one of its own here): the fourth is ended at once.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(port, "127.0.0.3"));
    RawConnection oneTooMany(port, "127.0.0.3"); // accepted after them: they count already
    ASSERT_TRUE(oneTooMany.connected());
    EXPECT_TRUE(oneTooMany.endedWithin(std::chrono::seconds(20)));
    EXPECT_FALSE(held.front()->endedWithin(std::chrono::milliseconds(200)));

    // A header block sent a line a second is cut off at its 10 s deadline, not kept for ever.
    RawConnection slow(port);
    ASSERT_TRUE(SendAll(slow.fd(), "POST /game/check.server.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const auto begun = Clock::now();
    bool ended = false;
    while (!ended && Clock::now() - begun < std::chrono::seconds(40)) {
        ended = slow.endedWithin(std::chrono::seconds(1));
        if (!ended && !SendAll(slow.fd(), "X-More: a\r\n"))
            ended = true;
    }
    ASSERT_TRUE(ended);
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - begun).count(), 9.0);
}
