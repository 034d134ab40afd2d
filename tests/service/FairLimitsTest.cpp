// Limits that keep one account, one guesser or one chatty session from spoiling the service.
#include "ServiceFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace {

const std::string LoginPath = "/game/login.server.php";

std::string StatusField(const std::string &reply)
{
    return reply.size() >= 7 ? reply.substr(4, 3) : reply;
}

std::filesystem::perms ModeOf(const std::string &path)
{
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

} // namespace

TEST_F(ServiceTest, NewLoginBeyondTheAccountsLimitEndsItsOldestSession)
{
    ASSERT_EQ(service.command({"set", "account-sessions", "2"}), 0);
    const std::string first = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    const std::string second = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    const std::string bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
    ASSERT_FALSE(first.empty() || second.empty() || bob.empty());
    EXPECT_EQ(StatusField(service.status(first, "alice@example.com", "alice")), "OK|");

    const std::string third = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(StatusField(service.status(first, "alice@example.com", "alice")), "LO|"); // the oldest
    EXPECT_EQ(service.chat("alice", first, {{"command", "CheckChat"}}), "");
    EXPECT_EQ(StatusField(service.status(second, "alice@example.com", "alice")), "OK|");
    EXPECT_EQ(StatusField(service.status(third, "alice@example.com", "alice")), "OK|");
    EXPECT_EQ(StatusField(service.status(bob, "bob@example.com", "bob")), "OK|"); // other accounts untouched

    // One account cannot take every slot of the service any more: alice keeps two, bob one.
    ASSERT_EQ(service.command({"set", "max-sessions", "4"}), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(service.login("alice@example.com", "alice-pw").starts_with("LogIn Granted! alice|"));
    EXPECT_TRUE(service.login("carol@example.com", "carol-pw").starts_with("LogIn Granted! carol|"));
}

TEST_F(ServiceTest, RepeatedWrongPasswordsMakeEvenTheRightOneWait)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(service.login("alice@example.com", "guess" + std::to_string(i)), "WrongUsrPass!");
    // Refused unchecked, with the same reply as a wrong password; e-mail case does not matter.
    EXPECT_EQ(service.login("alice@example.com", "alice-pw"), "WrongUsrPass!");
    EXPECT_EQ(service.login("ALICE@example.com", "alice-pw"), "WrongUsrPass!");
    // Other accounts from the same client are not held back by one account's failures.
    EXPECT_TRUE(service.login("bob@example.com", "bob-pw").starts_with("LogIn Granted! bob|"));
}

TEST_F(ServiceTest, ManyFailuresFromOneClientHoldBackItsLogins)
{
    // Spread over addresses, so that no single account's limit is reached.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(service.login("nobody" + std::to_string(i) + "@example.com", "x"), "WrongUsrPass!");
    EXPECT_EQ(service.login("bob@example.com", "bob-pw"), "WrongUsrPass!");
}

TEST_F(ServiceTest, UnknownAddressTakesAsLongAsAWrongPassword)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [&](const std::string &email) {
        const auto start = Clock::now();
        EXPECT_EQ(service.login(email, "wrong"), "WrongUsrPass!");
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Alternated, so that load on the machine falls on both alike; few enough per account and
    // client to stay clear of the back-off.
    std::vector<double> known, unknown;
    for (int i = 0; i < 8; ++i) {
        known.push_back(timed(i % 2 ? "alice@example.com" : "bob@example.com"));
        unknown.push_back(timed("stranger" + std::to_string(i) + "@example.com"));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    };
    const double ratio = median(unknown) / median(known);
    EXPECT_GT(ratio, 0.5) << "known " << median(known) << " s, unknown " << median(unknown) << " s";
    EXPECT_LT(ratio, 2.0) << "known " << median(known) << " s, unknown " << median(unknown) << " s";
}

TEST_F(ServiceTest, ChatLinesBeyondTheSendRateAreDroppedQuietly)
{
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    const std::string bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
    ASSERT_FALSE(alice.empty() || bob.empty());
    const auto start = std::chrono::steady_clock::now();
    const int sent = 40;
    for (int i = 0; i < sent; ++i) {
        const std::string reply =
            service.chat("alice", alice, {{"command", "Send!"}, {"channel", "Global"}, {"chattext", std::to_string(i)}});
        // Either the sender's own echo or nothing: never a notice the launcher would show.
        EXPECT_TRUE(reply.empty() || reply == "[Global] alice: " + std::to_string(i)) << reply;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string received = service.chat("bob", bob, {{"command", "CheckChat"}});
    const auto lines = std::size_t(std::count(received.begin(), received.end(), '\n') + 1);
    // A burst of 10, then one a second however slow this machine ran the loop.
    EXPECT_GE(lines, 10u);
    EXPECT_LE(double(lines), 10 + seconds + 1) << seconds << " s";
    EXPECT_TRUE(received.starts_with("[Global] alice: 0\n[Global] alice: 1\n")) << received;
    // Whispers count against the same rate; join and leave are not messages.
    EXPECT_EQ(service.chat("alice", alice, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
}

TEST(ServiceFiles, DataFolderAndDatabaseArePrivateWhateverTheUmask)
{
    const mode_t saved = ::umask(0);
    RunningService service; // runs init
    ::umask(saved);
    const std::string data = service.dataDir().toStdString();
    using std::filesystem::perms;
    EXPECT_EQ(ModeOf(data), perms::owner_all);
    EXPECT_EQ(ModeOf(data + "/quorvel.db"), perms::owner_read | perms::owner_write);

    // A database left readable by an older version is made private when it is next opened.
    std::filesystem::permissions(data + "/quorvel.db", perms::owner_read | perms::owner_write | perms::group_read
                                                           | perms::others_read);
    ASSERT_EQ(service.command({"show"}), 0);
    EXPECT_EQ(ModeOf(data + "/quorvel.db"), perms::owner_read | perms::owner_write);
    for (const char *companion : {"/quorvel.db-wal", "/quorvel.db-shm"})
        if (std::filesystem::exists(data + companion)) {
            EXPECT_EQ(ModeOf(data + companion) & (perms::group_all | perms::others_all), perms::none) << companion;
        }
}
