// What one client can hold of the server: header block and body sizes, time to send a request,
// and open connections per address; and what all of them can: open connections in all.
#include "RawConnections.h"
#include "ServiceFixture.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

TEST_F(ServiceTest, HeaderBlockIsLimitedTo16KiB)
{
    const auto client = service.client();
    const auto fits = client->Get("/", {{"X-Filler", std::string(15 * 1024, 'a')}});
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
    // Far more than the limit: refused after the first 16 KiB, not read to the end.
    for (const std::size_t size : {std::size_t(17 * 1024), std::size_t(4) << 20}) {
        const auto refused = service.client()->Get("/", {{"X-Filler", std::string(size, 'a')}});
        if (refused) { // the client may also see the connection end before it reads the reply
            EXPECT_EQ(refused->status, 431) << size;
        }
    }
    EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
}

TEST_F(ServiceTest, BodyIsLimitedTo64KiB)
{
    const std::string start = "message=LogIn+Request.&email=alice%40example.com&password=alice-pw&filler=";
    const auto client = service.client();
    const auto fits = client->Post("/game/login.server.php", start + std::string(64 * 1024 - start.size(), 'a'),
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->body.starts_with("LogIn Granted! alice|")) << fits->body;
    const auto tooBig = service.client()->Post("/game/login.server.php",
                                               start + std::string(64 * 1024 - start.size() + 1, 'a'),
                                               "application/x-www-form-urlencoded");
    if (tooBig) {
        EXPECT_EQ(tooBig->status, 413);
        EXPECT_EQ(tooBig->body, "Error!");
    }
}

namespace {

// Sends `start` over TLS, then `trickle` every second, always busy and never done, until the
// server ends the connection; the seconds that took, or nothing after `limit`.
std::optional<double> SecondsUntilCutOff(int port, const std::string &start, const std::string &trickle,
                                         std::chrono::seconds limit)
{
    RawConnection slow(port);
    EXPECT_TRUE(slow.connected());
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    // Only the deadlines are under test here; the certificate is checked by every other test.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_NONE, nullptr);
    std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(context.get()), SSL_free);
    SSL_set_fd(tls.get(), slow.fd());
    if (SSL_connect(tls.get()) != 1) {
        ADD_FAILURE() << "no TLS connection";
        return std::nullopt;
    }
    EXPECT_GT(SSL_write(tls.get(), start.data(), int(start.size())), 0);
    const auto begun = std::chrono::steady_clock::now();
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - begun < limit) {
        ended = slow.endedWithin(std::chrono::seconds(1));
        if (!ended && SSL_write(tls.get(), trickle.data(), int(trickle.size())) <= 0)
            ended = true;
    }
    if (!ended)
        return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

} // namespace

TEST_F(ServiceTest, ClientThatTricklesItsHeaderBlockIsCutOffAfterTenSeconds)
{
    const auto seconds = SecondsUntilCutOff(
        service.port(), "POST /game/check.server.php HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-More: a\r\n",
        std::chrono::seconds(40));
    ASSERT_TRUE(seconds.has_value());
    EXPECT_GE(*seconds, 9.0);
}

// A complete header block and a body of a byte a second: the header deadline is met, the
// whole request's deadline (30 s from the first byte) is not.
TEST_F(ServiceTest, ClientThatTricklesItsBodyIsCutOffAfterThirtySeconds)
{
    const auto seconds = SecondsUntilCutOff(
        service.port(),
        "POST /game/check.server.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\n",
        "a", std::chrono::seconds(60));
    ASSERT_TRUE(seconds.has_value());
    EXPECT_GE(*seconds, 29.0);
}

TEST_F(ServiceTest, OpenConnectionsAreLimitedPerClientAddress)
{
    constexpr int Limit = 64; // the serve default
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < Limit; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.port()));
        ASSERT_TRUE(held.back()->connected()) << i;
    }
    // Accepted in order: by the time the next one is seen, the held ones count.
    RawConnection oneTooMany(service.port());
    ASSERT_TRUE(oneTooMany.connected());
    EXPECT_TRUE(oneTooMany.endedWithin(std::chrono::seconds(20)));
    RawConnection otherAddress(service.port(), "127.0.0.2");
    ASSERT_TRUE(otherAddress.connected());
    EXPECT_FALSE(otherAddress.endedWithin(std::chrono::seconds(1)));
    EXPECT_FALSE(held.front()->endedWithin(std::chrono::milliseconds(10)));

    // Letting go frees the places.
    held.clear();
    std::string reply;
    for (int attempt = 0; attempt < 100 && !reply.starts_with("ON!|"); ++attempt) {
        const auto result = service.client()->Post("/game/check.server.php", "message=Keep+Me+Loged%21&loginid=0",
                                                   "application/x-www-form-urlencoded");
        reply = result ? result->body : std::string();
        if (!reply.starts_with("ON!|"))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(reply.starts_with("ON!|OK|")) << reply;
}

TEST_F(ServiceTest, PasswordChecksDoNotHoldUpOtherRequests)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    // What one password check costs here, alone.
    std::vector<double> alone;
    for (int i = 0; i < 2; ++i) {
        const auto start = Clock::now();
        service.login("alone" + std::to_string(i) + "@example.com", "x");
        alone.push_back(seconds(start));
    }
    // Sixteen checks queue up (fewer failures than the client back-off allows); keep-alives sent
    // meanwhile must not wait for them.
    const auto queuedAt = Clock::now();
    std::vector<std::thread> logins;
    std::atomic<int> loginsDone{0};
    for (int i = 0; i < 16; ++i)
        logins.emplace_back([&, i] {
            service.login("queued" + std::to_string(i) + "@example.com", "x");
            ++loginsDone;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // let them reach the service
    // Each keep-alive started while logins were still queued counts, however long it took.
    std::vector<double> statusTimes;
    while (loginsDone < 16 && statusTimes.size() < 5) {
        const auto start = Clock::now();
        EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
        statusTimes.push_back(seconds(start));
    }
    for (std::thread &login : logins)
        login.join();
    const double queue = seconds(queuedAt);
    ASSERT_FALSE(statusTimes.empty()) << "the logins ended too soon to measure";
    // A keep-alive held up behind the checks would take most of the queue's time (16 checks on a
    // pool of a few threads); one served beside them takes a small part of it, however fast or
    // slow (a sanitizer build) this machine is.
    const double slowest = *std::max_element(statusTimes.begin(), statusTimes.end());
    EXPECT_LT(slowest, queue / 2) << "keep-alive " << slowest << " s, the 16 queued checks " << queue
                                  << " s, one check alone " << median(alone) << " s";

    // The checks ran on threads below the others' priority; the main thread kept its own.
    std::map<long, int> niceness; // thread id -> nice value, from /proc/PID/task/TID/stat
    const std::string tasks = "/proc/" + std::to_string(service.processId()) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2)); // field 3 (state) onwards
        std::string field;
        for (int number = 3; number <= 19 && fields >> field; ++number)
            if (number == 19)
                niceness[std::stol(task.path().filename().string())] = std::stoi(field);
    }
    EXPECT_EQ(niceness[long(service.processId())], 0);
    EXPECT_GE(std::count_if(niceness.begin(), niceness.end(), [](const auto &entry) { return entry.second == 10; }), 1)
        << niceness.size() << " threads";
}

namespace {

const std::string KeepAlive = "POST /game/check.server.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 34\r\n\r\n"
                              "message=Keep+Me+Loged%21&loginid=0";

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Idle connections from many addresses could otherwise take every descriptor of the service,
// and a new client would wait in the queue until one timed out.
TEST(ServiceConnections, AtTheCapTheLongestIdleConnectionMakesRoomForANewClient)
{
    using namespace std::chrono_literals;
    RunningService service;
    service.start({"--max-connections", "8"});
    std::vector<std::unique_ptr<RawTlsConnection>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawTlsConnection>(service.port()));
        ASSERT_TRUE(idle.back()->handshake()) << i;
    }
    // The first one asks something, and so has been idle for less time than the others.
    ASSERT_TRUE(idle[0]->send(KeepAlive));
    ASSERT_TRUE(idle[0]->readReply(10s).starts_with("HTTP/1.1 200 OK\r\n"));

    const auto start = std::chrono::steady_clock::now();
    RawTlsConnection newcomer(service.port());
    ASSERT_TRUE(newcomer.handshake());
    ASSERT_TRUE(newcomer.send(KeepAlive));
    const std::string reply = newcomer.readReply(10s);
    const double seconds = SecondsSince(start);
    EXPECT_NE(reply.find("\r\n\r\nON!|OK|"), std::string::npos) << reply;
    EXPECT_LT(seconds, 2.0); // at once; without room it would wait for an idle one's time-out (15 s)
    EXPECT_TRUE(idle[1]->endedWithin(5s));
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        EXPECT_FALSE(idle[std::size_t(i)]->endedWithin(10ms)) << i;

    // Then the next longest-idle one; the newcomer's and the first one's idle times are shorter.
    EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
    EXPECT_TRUE(idle[2]->endedWithin(5s));
    EXPECT_FALSE(idle[0]->endedWithin(10ms));
    EXPECT_FALSE(idle[3]->endedWithin(10ms));
    EXPECT_FALSE(newcomer.endedWithin(10ms));
}

// Without a setting the cap follows the descriptor limit, with room to spare for the
// service's own files: with more clients waiting than descriptors a new one is still served.
TEST(ServiceConnections, WithoutASettingTheCapStaysBelowTheDescriptorLimit)
{
    using namespace std::chrono_literals;
    constexpr rlim_t DescriptorLimit = 256;
    RunningService service;
    service.start({}, DescriptorLimit);
    // Connections that never even start TLS, from a few addresses (64 each at most).
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 300; ++i) {
        const std::string source = "127.0.0." + std::to_string(10 + i / 60);
        idle.push_back(std::make_unique<RawConnection>(service.port(), source.c_str()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
    const double seconds = SecondsSince(start);
    EXPECT_LT(seconds, 3.0); // without a cap: until those accepted time out (10 s), and then the queue
    const auto descriptors = std::distance(
        std::filesystem::directory_iterator("/proc/" + std::to_string(service.processId()) + "/fd"),
        std::filesystem::directory_iterator());
    EXPECT_LT(descriptors, long(DescriptorLimit) - 32);
    EXPECT_TRUE(idle.front()->endedWithin(5s)); // the longest-idle ones made room
    EXPECT_FALSE(idle.back()->endedWithin(10ms));
}
