/*
 * Checks the status reply a running service gives to keep-alive requests. Each test starts from
 * the fixture's accounts, changes settings or sessions through operator commands while the service
 * runs, then reads the reply by fixed offsets: online mark, logout mark, two zero-padded numbers
 * and a '^'-separated version list. The session tests hand the id from a login reply back to
 * status() and look at the logout mark.
 */
#include "ServiceFixture.h"

#include <QThread>

#include <sstream>

namespace {

// Empty fields between two marks are kept, but std::getline yields nothing after a trailing '^':
// "a^b^" gives two fields, and an empty list gives none.
std::vector<std::string> SplitVersions(const std::string &list)
{
    std::vector<std::string> fields;
    std::stringstream stream(list);
    for (std::string field; std::getline(stream, field, '^');)
        fields.push_back(field);
    return fields;
}

// For "ON!|LO|0003|..." this gives "LO|". A reply shorter than four characters makes substr throw.
std::string LogoutField(const std::string &status)
{
    return status.substr(4, 3);
}

} // namespace

TEST_F(ServiceTest, StatusTextHasItsFieldsAtFixedPositions)
{
    ASSERT_EQ(service.command({"set", "ads", "3"}), 0);
    ASSERT_EQ(service.command({"set", "news", "12"}), 0);
    ASSERT_EQ(service.command({"set-launcher-version", "1.0.0.4"}), 0);
    ASSERT_EQ(service.command({"set-game-version", "StarfallDrift", "2.3.4.5"}), 0);

    std::string status = service.status("0", "", "");
    // The versions begin at 16 (4 + 3 + 4 digits + separator + 3 digits + separator), so 17
    // characters leave at least one for them.
    ASSERT_GE(status.size(), 17u) << status;
    EXPECT_EQ(status.substr(0, 4), "ON!|");
    EXPECT_EQ(status.substr(4, 3), "OK|");
    EXPECT_EQ(status.substr(7, 4), "0003");
    EXPECT_EQ(status.substr(12, 3), "012");
    const auto versions = SplitVersions(status.substr(16));
    ASSERT_EQ(versions.size(), 14u) << status; // launcher + 13 catalog rows
    EXPECT_EQ(versions[0], "1.0.0.4");
    EXPECT_EQ(versions[3], "2.3.4.5"); // third catalog row
    // Index 0 is the launcher, so rows 2 and 4 are the neighbours of the game just set, and 13 is
    // the last row.
    for (std::size_t row : {1u, 2u, 4u, 13u})
        EXPECT_EQ(versions[row], "NoVer");

    ASSERT_EQ(service.command({"switch", "off"}), 0);
    status = service.status("0", "", "");
    EXPECT_EQ(status.substr(0, 4), "OFF|");
    // The version list comes from the same reply, so this pins positions 7 to 15: both numbers
    // outlast the switch to off.
    EXPECT_EQ(status.substr(7), "0003|012|" + status.substr(16));
    ASSERT_EQ(service.command({"switch", "on"}), 0);
    EXPECT_EQ(service.status("0", "", "").substr(0, 4), "ON!|");
}

TEST_F(ServiceTest, StatusRequestWithoutItsMessageIsAnError)
{
    EXPECT_EQ(service.post("/game/check.server.php", {{"loginid", "0"}}), "Error!");
    EXPECT_EQ(service.post("/game/check.server.php", {{"message", "Keep Me Logged!"}}), "Error!");
}

TEST_F(ServiceTest, LogOutReachesOnlyTheSessionTheOperatorEnded)
{
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    const std::string bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
    const std::string carol = LoginIdOf(service.login("carol@example.com", "carol-pw"));
    ASSERT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "OK|");

    // Alice is named by user name and carol by e-mail; bob is the untouched control.
    ASSERT_EQ(service.command({"end-session", "alice"}), 0);
    ASSERT_EQ(service.command({"disable-user", "carol@example.com"}), 0);
    EXPECT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "LO|");
    EXPECT_EQ(LogoutField(service.status(carol, "carol@example.com", "carol")), "LO|");
    EXPECT_EQ(LogoutField(service.status(bob, "bob@example.com", "bob")), "OK|");
    // Ended sessions stay ended; a new login opens a new one.
    EXPECT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "LO|");
    const std::string again = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    EXPECT_EQ(LogoutField(service.status(again, "alice@example.com", "alice")), "OK|");
}

TEST_F(ServiceTest, KeepAliveWithSomeoneElsesLoginIdNeitherRefreshesNorEndsIt)
{
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    EXPECT_EQ(LogoutField(service.status(alice, "bob@example.com", "bob")), "LO|");
    EXPECT_EQ(LogoutField(service.status(alice, "alice@example.com", "bob")), "LO|");
    EXPECT_EQ(LogoutField(service.status("00000000000000000000000000000000", "alice@example.com", "alice")), "LO|");
    // The mismatched requests above were answered "LO|", yet the real owner's session is still
    // open.
    EXPECT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "OK|");
}

TEST_F(ServiceTest, SessionWithoutKeepAliveExpires)
{
    ASSERT_EQ(service.command({"set", "session-timeout", "1"}), 0);
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    // Bob sends no status request after the wait, so the chat call itself is what meets his
    // expired session.
    const std::string bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
    QThread::msleep(2500); // well past the one-second time-out
    EXPECT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "LO|");
    // An expired session can no longer chat.
    EXPECT_EQ(service.chat("bob", bob, {{"command", "Send!"}, {"channel", "Global"}, {"chattext", "anyone?"}}), "");
}

TEST_F(ServiceTest, KeepAlivesKeepTheSessionOpen)
{
    ASSERT_EQ(service.command({"set", "session-timeout", "5"}), 0);
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    // Twelve keep-alives half a second apart span longer than the time-out.
    for (int i = 0; i < 12; ++i) {
        // The last check comes after eleven pauses, at least 5.5 seconds after the login, so it
        // passes the 5-second limit through the earlier keep-alives.
        ASSERT_EQ(LogoutField(service.status(alice, "alice@example.com", "alice")), "OK|") << "keep-alive " << i;
        QThread::msleep(500);
    }
}
