// Two service instances on one PostgreSQL server, when one of them dies and when the database
// server restarts: sessions and chat lines live in the database, so nothing an instance held is
// lost with it, and a restarted database is taken up again without the operator.
#include "PostgresServer.h"
#include "ServiceFixture.h"

#include <pqxx/pqxx>

#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

class FailoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.installed())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(server.running()) << server.lastError().toStdString();
        database = server.createDatabase();
        a = std::make_unique<RunningService>(database);
        b = std::make_unique<RunningService>(database);
        for (const char *name : {"alice", "bob"})
            a->addUser(std::string(name) + "@example.com", name, std::string(name) + "-pw");
        a->start();
        b->start();
        alice = LoginIdOf(a->login("alice@example.com", "alice-pw"));
        bob = LoginIdOf(b->login("bob@example.com", "bob-pw"));
        ASSERT_FALSE(alice.empty() || bob.empty());
    }

    // The HTTP status and body of a form POST; no reply at all (a hang past the client's
    // time-out, a closed connection) fails the test.
    static std::pair<int, std::string> post(const RunningService &through, const std::string &path,
                                            const httplib::Params &fields)
    {
        const auto result = through.client()->Post(path.c_str(), fields);
        EXPECT_TRUE(result) << "no reply to " << path << ": " << httplib::to_string(result.error());
        return result ? std::pair(result->status, result->body) : std::pair(0, std::string());
    }
    static std::string keepAlive(const RunningService &through, const std::string &name, const std::string &id)
    {
        return through.status(id, name + "@example.com", name).substr(0, 7);
    }
    static std::string poll(const RunningService &through, const std::string &name, const std::string &id)
    {
        return through.chat(name, id, {{"command", "CheckChat"}});
    }
    static std::string say(const RunningService &through, const std::string &name, const std::string &id,
                           const std::string &text)
    {
        return through.chat(name, id, {{"command", "Send!"}, {"channel", "Global"}, {"chattext", text}});
    }

    PostgresServer server;
    QString database;
    std::unique_ptr<RunningService> a, b;
    std::string alice, bob;
};

} // namespace

TEST_F(FailoverTest, SessionsAndAcknowledgedLinesOutliveAKilledInstance)
{
    ASSERT_EQ(say(*a, "alice", alice, "before the crash"), "[Global] alice: before the crash");
    ASSERT_EQ(::kill(pid_t(a->processId()), SIGKILL), 0);

    // The launcher's next requests reach the other instance: its session is there, the line it
    // was told was sent is read once, and it chats on.
    EXPECT_EQ(keepAlive(*b, "alice", alice), "ON!|OK|");
    EXPECT_EQ(poll(*b, "bob", bob), "[Global] alice: before the crash");
    EXPECT_EQ(poll(*b, "bob", bob), "");
    EXPECT_EQ(say(*b, "alice", alice, "after the crash"), "[Global] alice: after the crash");
    EXPECT_EQ(poll(*b, "bob", bob), "[Global] alice: after the crash");
}

TEST_F(FailoverTest, LinesWhoseReplyWasLostWithItsInstanceComeAgainThroughTheOther)
{
    // Bob's launcher acknowledges what it shows. Its poll through a reads the line, but a dies
    // before the reply is on its way (here: the reply is dropped), so the launcher has shown
    // nothing, says so through b, and gets the line again; once it says it showed it, never again.
    const auto pollShown = [&](const RunningService &through, const std::string &shown) {
        return through.chat("bob", bob, {{"command", "CheckChat"}, {"channel", "Global"}, {"shownupto", shown}});
    };
    ASSERT_EQ(say(*a, "alice", alice, "in flight"), "[Global] alice: in flight");
    const std::string lost = pollShown(*a, "0");
    const std::size_t tab = lost.find('\t');
    ASSERT_NE(tab, std::string::npos) << lost;
    EXPECT_EQ(lost.substr(tab + 1), "[Global] alice: in flight");
    ASSERT_EQ(::kill(pid_t(a->processId()), SIGKILL), 0);

    EXPECT_EQ(pollShown(*b, "0"), lost);
    const std::string number = lost.substr(0, tab);
    EXPECT_EQ(pollShown(*b, number), "");
    EXPECT_EQ(poll(*b, "bob", bob), "");
}

TEST_F(FailoverTest, ADatabaseRestartIsAnsweredWithErrorRepliesAndThenSurvived)
{
    ASSERT_EQ(say(*a, "alice", alice, "before the restart"), "[Global] alice: before the restart");
    ASSERT_TRUE(server.stop()) << server.lastError().toStdString();

    // Every kind of request gets its error reply while the database is away: the keep-alives and
    // polls answered in batches, the chat commands and the logins on their own threads.
    const std::pair<int, std::string> failed{500, "Error!"};
    for (const RunningService *through : {a.get(), b.get()}) {
        EXPECT_EQ(post(*through, "/game/check.server.php",
                       {{"message", "Keep Me Loged!"}, {"loginid", alice}, {"email", "alice@example.com"}, {"username", "alice"}}),
                  failed);
        EXPECT_EQ(post(*through, "/game/chat.php", {{"username", "bob"}, {"loginid", bob}, {"command", "CheckChat"}}), failed);
        EXPECT_EQ(post(*through, "/game/chat.php",
                       {{"username", "bob"}, {"loginid", bob}, {"command", "Send!"}, {"channel", "Global"}, {"chattext", "lost?"}}),
                  failed);
        EXPECT_EQ(post(*through, "/game/login.server.php",
                       {{"message", "LogIn Request."}, {"email", "bob@example.com"}, {"password", "bob-pw"}}),
                  failed);
    }

    // Back within the instances' retry wait (a second at most) of the server; the generous
    // bound here is for slow machines only.
    ASSERT_TRUE(server.start()) << server.lastError().toStdString();
    for (const RunningService *through : {a.get(), b.get()}) {
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (post(*through, "/game/check.server.php", {{"message", "Keep Me Loged!"}, {"loginid", alice},
                                                          {"email", "alice@example.com"}, {"username", "alice"}})
                       .first != 200
               && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(100ms);
    }
    // The sessions are the ones from before, and the line sent before the restart is read once;
    // the send refused meanwhile was not stored.
    EXPECT_EQ(keepAlive(*a, "alice", alice), "ON!|OK|");
    EXPECT_EQ(keepAlive(*b, "bob", bob), "ON!|OK|");
    EXPECT_EQ(poll(*a, "bob", bob), "[Global] alice: before the restart");
    EXPECT_EQ(poll(*b, "bob", bob), "");

    // A restart between two requests costs none of them: the connections the server ended while
    // they sat idle in the instances' pools are not used for the next request.
    ASSERT_TRUE(server.stop() && server.start()) << server.lastError().toStdString();
    EXPECT_EQ(keepAlive(*a, "alice", alice), "ON!|OK|");
    EXPECT_EQ(keepAlive(*b, "bob", bob), "ON!|OK|");
    EXPECT_EQ(say(*b, "bob", bob, "after the restart"), "[Global] bob: after the restart");
    EXPECT_EQ(poll(*a, "alice", alice), "[Global] bob: after the restart");
}

TEST_F(FailoverTest, AnInstanceStartsBesideOthersThatKeepItsTablesBusy)
{
    // The locks the running instances' chat and keep-alive statements take, held for as long
    // as the new instance needs to start: had it to change the tables again, it would wait for
    // them (and, under load, deadlock with the statements it waits for).
    pqxx::connection connection(database.toStdString());
    pqxx::work busy(connection);
    busy.exec("LOCK TABLE sessions, session_channels, chat_log, chat_counter IN ROW EXCLUSIVE MODE");
    RunningService c(database);
    c.start();
    busy.commit();
    EXPECT_EQ(keepAlive(c, "alice", alice), "ON!|OK|");
}
