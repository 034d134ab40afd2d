/*
 * Drives the login address of a running service through granted, refused and malformed logins, the
 * session limit, and logoff. Logins and logoffs are posted to the same path and told apart by the
 * message field. A granted login returns a login id, which later status and logoff requests must
 * present together with the account's e-mail address. The tests use that status request to see
 * whether a session is still open.
 */
#include "ServiceFixture.h"

#include <regex>

namespace {

const std::string LoginPath = "/game/login.server.php";

// The whole string must match, so an empty id or one with text around it fails.
bool IsLoginId(const std::string &id)
{
    return std::regex_match(id, std::regex("[0-9a-f]{32}"));
}

} // namespace

TEST_F(ServiceTest, LoginRepliesStartWithTheirKeywords)
{
    // Done before the table runs, since two of its rows depend on carol being disabled.
    ASSERT_EQ(service.command({"disable-user", "carol"}), 0);
    struct Case {
        const char *what;
        httplib::Params fields;
        std::string replyStart;
    };
    // A disabled account is reported only when the password is right; with a wrong one the reply
    // is the same as for an unknown address. Rows share one service, and repeated failures make an
    // account wait even with the right password, so take care when adding wrong passwords for
    // alice.
    const Case cases[] = {
        {"right password", {{"message", "LogIn Request."}, {"email", "alice@example.com"}, {"password", "alice-pw"}},
         "LogIn Granted! alice|"},
        {"e-mail in capitals", {{"message", "LogIn Request."}, {"email", "Alice@EXAMPLE.com"}, {"password", "alice-pw"}},
         "LogIn Granted! alice|"},
        {"wrong password", {{"message", "LogIn Request."}, {"email", "alice@example.com"}, {"password", "Alice-pw"}},
         "WrongUsrPass!"},
        {"unknown e-mail", {{"message", "LogIn Request."}, {"email", "dave@example.com"}, {"password", "x"}},
         "WrongUsrPass!"},
        {"quote in e-mail", {{"message", "LogIn Request."}, {"email", "' OR '1'='1"}, {"password", "' OR '1'='1"}},
         "WrongUsrPass!"},
        {"disabled account", {{"message", "LogIn Request."}, {"email", "carol@example.com"}, {"password", "carol-pw"}},
         "AccDisabled!"},
        {"disabled account, wrong password",
         {{"message", "LogIn Request."}, {"email", "carol@example.com"}, {"password", "nope"}}, "WrongUsrPass!"},
        {"no password", {{"message", "LogIn Request."}, {"email", "alice@example.com"}}, "Error!"},
        {"no message", {{"email", "alice@example.com"}, {"password", "alice-pw"}}, "Error!"},
        {"unknown message", {{"message", "Hello"}, {"email", "alice@example.com"}, {"password", "alice-pw"}}, "Error!"},
        {"no fields", {}, "Error!"},
    };
    for (const Case &c : cases) {
        const std::string reply = service.post(LoginPath, c.fields);
        EXPECT_TRUE(reply.starts_with(c.replyStart)) << c.what << ": " << reply;
        // The other replies may carry more after the keyword, but an error must be exactly this
        // word.
        if (c.replyStart == "Error!") {
            EXPECT_EQ(reply, "Error!") << c.what;
        }
    }
}

TEST_F(ServiceTest, GrantedReplyCarriesUserNameAndAFreshLoginIdPerSession)
{
    const std::string first = service.login("alice@example.com", "alice-pw");
    const std::string second = service.login("alice@example.com", "alice-pw");
    // Stops here on a short reply, because substr throws when its start lies past the end.
    ASSERT_GE(first.size(), 16u);
    // Position 15 is one character the launcher skips; the user name runs from 16 to the last '|'.
    EXPECT_EQ(first.substr(0, 14), "LogIn Granted!");
    // substr counts from 0, so the name's first character is at index 15. For "LogIn Granted!
    // alice|" the bar is at 20, and 20 - 15 = 5 characters are compared.
    EXPECT_EQ(first.substr(15, first.rfind('|') - 15), "alice");
    EXPECT_TRUE(IsLoginId(LoginIdOf(first))) << first;
    EXPECT_TRUE(IsLoginId(LoginIdOf(second))) << second;
    EXPECT_NE(LoginIdOf(first), LoginIdOf(second));
    // Both sessions are open.
    EXPECT_EQ(service.status(LoginIdOf(first), "alice@example.com", "alice").substr(4, 3), "OK|");
    // A status reply starts with "ON!|", so the three characters from index 4 are the session's
    // state: "OK|" while it is open, "LO|" once it has ended.
    EXPECT_EQ(service.status(LoginIdOf(second), "alice@example.com", "alice").substr(4, 3), "OK|");
}

TEST_F(ServiceTest, MaximumOfSessionsIsEnforcedAndFreedByLogoff)
{
    ASSERT_EQ(service.command({"set", "max-sessions", "1"}), 0); // seen by the running service
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    ASSERT_FALSE(alice.empty());
    // Bob's password is right, so only alice's session, filling the single place, can cause this
    // refusal.
    EXPECT_EQ(service.login("bob@example.com", "bob-pw"), "MaxClientsReached!");
    EXPECT_EQ(service.post(LoginPath, {{"message", "LogOFF!"}, {"email", "alice@example.com"}, {"loginid", alice}}),
              "LogOffOK!");
    // No retry or pause: the place must be free as soon as the logoff has been answered.
    EXPECT_TRUE(service.login("bob@example.com", "bob-pw").starts_with("LogIn Granted! bob|"));
}

TEST_F(ServiceTest, LogoffEndsOnlyTheNamedSessionOfThatAccount)
{
    const std::string alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
    const std::string bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
    const auto logoff = [&](const std::string &email, const std::string &id) {
        return service.post(LoginPath, {{"message", "LogOFF!"}, {"email", email}, {"loginid", id}});
    };
    // The id is valid and open but belongs to bob, so knowing an id is not enough without its
    // account's address. The status check that follows proves the refused request left his session
    // alone.
    EXPECT_EQ(logoff("alice@example.com", bob), "ErrLogOff!"); // someone else's session
    EXPECT_EQ(service.status(bob, "bob@example.com", "bob").substr(4, 3), "OK|");
    EXPECT_EQ(logoff("alice@example.com", "0"), "ErrLogOff!");
    EXPECT_EQ(service.post(LoginPath, {{"message", "LogOFF!"}, {"email", "alice@example.com"}}), "ErrLogOff!");
    // Letter case in the address is ignored here as it is at login.
    EXPECT_EQ(logoff("ALICE@example.com", alice), "LogOffOK!");
    EXPECT_EQ(logoff("alice@example.com", alice), "ErrLogOff!"); // already ended
    EXPECT_EQ(service.status(alice, "alice@example.com", "alice").substr(4, 3), "LO|");
}
