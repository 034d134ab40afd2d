// Several service instances on one PostgreSQL database: sessions, chat, limits and the
// operator's commands are shared. Each test gets a new database on a private server.
#include "PostgresServer.h"
#include "ServiceFixture.h"

#include "service/Backend.h"
#include "service/PollBatches.h"
#include "service/PostgresDatabase.h"
#include "service/PostgresSessions.h"

#include "chat/NumberedChatLines.h"

#include <QThread>

#include <pqxx/pqxx>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

// Polls that do not acknowledge, one per login id.
std::vector<service::InboxRead> ReadsOf(const std::vector<std::string> &loginIds)
{
    return {loginIds.begin(), loginIds.end()};
}

std::string StatusField(const std::string &reply)
{
    return reply.size() >= 7 ? reply.substr(4, 3) : reply;
}

class PostgresServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new PostgresServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!server->installed())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(server->running()) << server->lastError().toStdString();
        database = server->createDatabase();
        a = std::make_unique<RunningService>(database);
        b = std::make_unique<RunningService>(database);
        for (const char *name : {"alice", "bob", "carol"})
            a->addUser(std::string(name) + "@example.com", name, std::string(name) + "-pw");
        a->start();
        b->start();
    }

    std::string login(const RunningService &through, const std::string &name) const
    {
        return LoginIdOf(through.login(name + "@example.com", name + "-pw"));
    }
    std::string status(const RunningService &through, const std::string &id, const std::string &name) const
    {
        return StatusField(through.status(id, name + "@example.com", name));
    }
    static std::string poll(const RunningService &through, const std::string &name, const std::string &id)
    {
        return through.chat(name, id, {{"command", "CheckChat"}});
    }
    static std::string say(const RunningService &through, const std::string &name, const std::string &id,
                           const std::string &text, const std::string &channel = "Global")
    {
        return through.chat(name, id, {{"command", "Send!"}, {"channel", channel}, {"chattext", text}});
    }

    static PostgresServer *server;
    QString database;
    std::unique_ptr<RunningService> a, b;
};

PostgresServer *PostgresServiceTest::server = nullptr;

} // namespace

TEST_F(PostgresServiceTest, WhisperSentThroughOneInstanceIsReadThroughTheOther)
{
    const std::string alice = login(*a, "alice"), bob = login(*b, "bob"), carol = login(*a, "carol");
    ASSERT_FALSE(alice.empty() || bob.empty() || carol.empty());

    EXPECT_EQ(a->chat("alice", alice, {{"command", "Whisper"}, {"wshpto", "BOB"}, {"chattext", "psst"}}),
              "[w] to bob: psst");
    EXPECT_EQ(poll(*b, "bob", bob), "[w] alice: psst");
    EXPECT_EQ(poll(*b, "bob", bob), "");
    EXPECT_EQ(poll(*a, "carol", carol), "");
    EXPECT_EQ(a->chat("alice", alice, {{"command", "Whisper"}, {"wshpto", "dave"}, {"chattext", "hi"}}),
              "* dave is not online.");

    // Text that would change a statement built by pasting arrives as it was sent.
    const std::string tricky = "it's \"fine\"; DROP TABLE accounts; -- \\ $1 %s";
    EXPECT_EQ(say(*b, "bob", bob, tricky), "[Global] bob: " + tricky);
    EXPECT_EQ(poll(*a, "alice", alice), "[Global] bob: " + tricky);
    EXPECT_EQ(poll(*b, "carol", carol), "[Global] bob: " + tricky); // any instance reads any session

    // Channel membership is shared: joined through A, a line sent through B reaches only members.
    EXPECT_EQ(a->chat("alice", alice, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    EXPECT_EQ(b->chat("bob", bob, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    EXPECT_EQ(say(*b, "bob", bob, "build is green", "dev"), "[dev] bob: build is green");
    EXPECT_EQ(poll(*a, "alice", alice), "[dev] bob: build is green");
    EXPECT_EQ(say(*a, "carol", carol, "let me in", "dev"), "* You are not in channel dev.");
    EXPECT_EQ(a->chat("alice", alice, {{"command", "Leave!"}, {"channel", "dev"}}), "* You left channel dev.");
    say(*b, "bob", bob, "still there?", "dev");
    EXPECT_EQ(poll(*b, "alice", alice), "");

    // Someone else's login id reads nothing through either instance.
    say(*a, "alice", alice, "for bob");
    EXPECT_EQ(poll(*b, "carol", bob), "");
    EXPECT_EQ(poll(*a, "bob", bob), "[Global] alice: for bob");

    // The database keeps only hashes of login ids: a copy of it opens no session.
    pqxx::connection connection(database.toStdString());
    pqxx::nontransaction query(connection);
    const auto keys = query.exec("SELECT string_agg(login_key, ' ') FROM sessions")[0][0].as<std::string>();
    for (const std::string &id : {alice, bob, carol})
        EXPECT_EQ(keys.find(id), std::string::npos);
}

TEST_F(PostgresServiceTest, EachLineIsStoredOnceAndReadByTheSessionsOpenWhenItWasSent)
{
    const std::string alice = login(*a, "alice"), bob = login(*b, "bob");
    ASSERT_FALSE(alice.empty() || bob.empty());
    ASSERT_EQ(a->chat("alice", alice, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    ASSERT_EQ(b->chat("bob", bob, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    EXPECT_EQ(say(*b, "bob", bob, "before carol"), "[Global] bob: before carol");

    // A session opened later does not read what was said before it.
    const std::string carol = login(*a, "carol");
    ASSERT_FALSE(carol.empty());
    EXPECT_EQ(poll(*b, "carol", carol), "");
    EXPECT_EQ(poll(*a, "alice", alice), "[Global] bob: before carol");

    // A line to the channel sent before leaving it still arrives, with the leave's notice.
    EXPECT_EQ(say(*b, "bob", bob, "one for the road", "dev"), "[dev] bob: one for the road");
    EXPECT_EQ(a->chat("alice", alice, {{"command", "Leave!"}, {"channel", "dev"}}),
              "[dev] bob: one for the road\n* You left channel dev.");
    // Joining again reads only what is sent from then on.
    say(*b, "bob", bob, "while away", "dev");
    EXPECT_EQ(a->chat("alice", alice, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    EXPECT_EQ(say(*b, "bob", bob, "welcome back", "dev"), "[dev] bob: welcome back");
    EXPECT_EQ(poll(*a, "alice", alice), "[dev] bob: welcome back");

    // One row per line, however many sessions read it.
    pqxx::connection connection(database.toStdString());
    pqxx::nontransaction query(connection);
    EXPECT_EQ(query.exec("SELECT count(*) FROM chat_log WHERE line = '[Global] bob: before carol'")[0][0].as<int>(), 1);
}

TEST_F(PostgresServiceTest, DatabaseWithPerSessionChatCopiesIsTakenOverByANewInstance)
{
    // The layout before the shared chat log: a copy of each line per session, and no schema
    // version yet.
    {
        pqxx::connection connection(database.toStdString());
        pqxx::work change(connection);
        change.exec("DROP TABLE schema_version; DROP TABLE chat_log; DROP TABLE chat_counter; "
                    "ALTER TABLE sessions DROP COLUMN read_up_to; "
                    "ALTER TABLE sessions ADD COLUMN last_line BIGINT NOT NULL DEFAULT 0; "
                    "ALTER TABLE session_channels DROP COLUMN joined_after, DROP COLUMN left_after; "
                    "CREATE TABLE chat_lines (login_key TEXT NOT NULL REFERENCES sessions (login_key) ON DELETE "
                    "CASCADE, number BIGINT NOT NULL, line TEXT NOT NULL, PRIMARY KEY (login_key, number))");
        change.commit();
    }
    RunningService c(database);
    c.start();
    const std::string alice = login(c, "alice"), bob = login(c, "bob");
    ASSERT_FALSE(alice.empty() || bob.empty());
    EXPECT_EQ(say(c, "alice", alice, "hello"), "[Global] alice: hello");
    EXPECT_EQ(poll(c, "bob", bob), "[Global] alice: hello");
    EXPECT_EQ(c.chat("bob", bob, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
}

TEST_F(PostgresServiceTest, SessionLimitsHoldAcrossInstances)
{
    ASSERT_EQ(a->command({"set", "account-sessions", "2"}), 0);
    const std::string first = login(*a, "alice"), second = login(*b, "alice");
    ASSERT_FALSE(first.empty() || second.empty());
    EXPECT_EQ(status(*b, first, "alice"), "OK|");
    const std::string third = login(*a, "alice");
    ASSERT_FALSE(third.empty());
    // The oldest, opened through A, is ended for both instances.
    EXPECT_EQ(status(*b, first, "alice"), "LO|");
    EXPECT_EQ(status(*a, first, "alice"), "LO|");
    EXPECT_EQ(poll(*a, "alice", first), "");
    EXPECT_EQ(status(*a, second, "alice"), "OK|");
    EXPECT_EQ(status(*b, third, "alice"), "OK|");

    // The service-wide maximum counts the sessions of every instance.
    ASSERT_EQ(b->command({"set", "max-sessions", "3"}), 0);
    const std::string bob = login(*b, "bob");
    ASSERT_FALSE(bob.empty());
    EXPECT_EQ(a->login("carol@example.com", "carol-pw"), "MaxClientsReached!");
    // A logoff through the other instance frees the place.
    EXPECT_EQ(a->post("/game/login.server.php", {{"message", "LogOFF!"}, {"email", "bob@example.com"}, {"loginid", bob}}),
              "LogOffOK!");
    EXPECT_EQ(status(*b, bob, "bob"), "LO|");
    EXPECT_FALSE(login(*b, "carol").empty());
}

TEST_F(PostgresServiceTest, OperatorCommandLineWorksOnTheSharedDatabase)
{
    // The folder of a PostgreSQL instance holds no SQLite database.
    EXPECT_FALSE(std::filesystem::exists(a->dataDir().toStdString() + "/quorvel.db"));

    ASSERT_EQ(b->command({"add-user", "Dave@Example.com", "Dave"}, "dave-pw\n"), 0);
    const std::string dave = LoginIdOf(a->login("dave@example.com", "dave-pw"));
    ASSERT_FALSE(dave.empty());
    {
        pqxx::connection connection(database.toStdString());
        pqxx::nontransaction query(connection);
        const auto row = query.exec("SELECT email, password_hash FROM accounts WHERE user_name = 'Dave'");
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0][0].as<std::string>(), "dave@example.com"); // stored in lower case
        EXPECT_TRUE(row[0][1].as<std::string>().starts_with("$argon2id$"));
        EXPECT_EQ(row[0][1].as<std::string>().find("dave-pw"), std::string::npos);
    }
    QByteArray errors;
    EXPECT_EQ(a->command({"add-user", "other@example.com", "DAVE"}, "pw\n", nullptr, &errors), 1);
    EXPECT_TRUE(errors.contains("An account with that user name already exists.")) << errors.toStdString();
    EXPECT_EQ(a->command({"add-user", "DAVE@example.com", "dave2"}, "pw\n", nullptr, &errors), 1);
    EXPECT_TRUE(errors.contains("An account with that e-mail address already exists.")) << errors.toStdString();

    ASSERT_EQ(a->command({"set", "ads", "7"}), 0);
    ASSERT_EQ(a->command({"set-game-version", "StarfallDrift", "2.3.4.5"}), 0);
    for (const RunningService *instance : {a.get(), b.get()}) {
        const std::string text = instance->status("0", "", "");
        EXPECT_TRUE(text.starts_with("ON!|OK|0007|000|NoVer^NoVer^NoVer^2.3.4.5^")) << text;
    }
    ASSERT_EQ(b->command({"switch", "off"}), 0);
    EXPECT_TRUE(a->status("0", "", "").starts_with("OFF|"));

    // Operator names for accounts: user name in any case, or e-mail.
    ASSERT_EQ(a->command({"disable-user", "dAVE"}), 0);
    EXPECT_EQ(StatusField(b->status(dave, "dave@example.com", "Dave")), "LO|");
    EXPECT_EQ(b->login("dave@example.com", "dave-pw"), "AccDisabled!");
    const std::string carol = login(*a, "carol");
    ASSERT_EQ(b->command({"end-session", "CAROL@example.com"}), 0);
    EXPECT_EQ(status(*a, carol, "carol"), "LO|");
    QByteArray shown;
    ASSERT_EQ(b->command({"show"}, {}, &shown), 0);
    EXPECT_TRUE(shown.contains("online: off\nlauncher version: NoVer\nads: 7\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("account alice <alice@example.com>\naccount bob <bob@example.com>\n"
                               "account carol <carol@example.com>\naccount Dave <dave@example.com> disabled\n"))
        << shown.toStdString();
}

TEST_F(PostgresServiceTest, InboxLimitAndSendRateAreKeptPerSessionAcrossInstances)
{
    ASSERT_EQ(a->command({"set", "account-sessions", "100"}), 0);
    const std::string bob = login(*b, "bob");
    ASSERT_FALSE(bob.empty());
    // 27 sessions of ten lines each, through both instances: 270 lines for bob, who does not poll.
    int sent = 0;
    for (int session = 0; session < 27; ++session) {
        const RunningService &through = session % 2 ? *a : *b;
        const std::string id = login(through, "alice");
        ASSERT_FALSE(id.empty());
        for (int line = 0; line < 10; ++line, ++sent)
            ASSERT_EQ(say(through, "alice", id, std::to_string(sent)), "[Global] alice: " + std::to_string(sent));
    }
    std::string expected;
    for (int line = sent - int(256); line < sent; ++line)
        expected += (expected.empty() ? "" : "\n") + std::string("[Global] alice: ") + std::to_string(line);
    EXPECT_EQ(poll(*a, "bob", bob), expected); // the newest 256, oldest first
    EXPECT_EQ(poll(*b, "bob", bob), "");

    // One session's allowance is one, whichever instance a line goes through.
    const std::string carol = login(*a, "carol");
    const auto start = std::chrono::steady_clock::now();
    int granted = 0;
    for (int line = 0; line < 30; ++line)
        granted += say(line % 2 ? *a : *b, "carol", carol, "x" + std::to_string(line)).empty() ? 0 : 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(granted, 10);
    EXPECT_LE(double(granted), 10 + seconds + 1) << seconds << " s";
}

TEST_F(PostgresServiceTest, WrongPasswordsThroughEitherInstanceMakeEvenTheRightOneWaitOnBoth)
{
    // Five guesses spread over the two instances: neither saw enough alone.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ((i % 2 ? *a : *b).login("alice@example.com", "guess" + std::to_string(i)), "WrongUsrPass!");
    EXPECT_EQ(a->login("alice@example.com", "alice-pw"), "WrongUsrPass!");
    EXPECT_EQ(b->login("ALICE@example.com", "alice-pw"), "WrongUsrPass!");
    EXPECT_FALSE(login(*b, "bob").empty());
}

TEST_F(PostgresServiceTest, KeepAlivesThroughOneInstanceKeepTheSessionOpenForAll)
{
    ASSERT_EQ(a->command({"set", "session-timeout", "3"}), 0);
    const std::string alice = login(*a, "alice"), bob = login(*a, "bob");
    ASSERT_FALSE(alice.empty() || bob.empty());
    // Keep-alives through B, half a second apart, span longer than the time-out.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(status(*b, alice, "alice"), "OK|") << "keep-alive " << i;
        QThread::msleep(500);
    }
    EXPECT_EQ(status(*a, alice, "alice"), "OK|");
    QThread::msleep(4500); // well past the time-out
    EXPECT_EQ(status(*a, alice, "alice"), "LO|");
    EXPECT_EQ(status(*b, alice, "alice"), "LO|");
    EXPECT_EQ(poll(*b, "bob", bob), "");
}

TEST_F(PostgresServiceTest, PollsOfManySessionsAnsweredTogetherEachReadTheirOwnLines)
{
    // The polls of the moment are answered by one statement: each session must still get the
    // lines to everyone after its own place and its own lines, in order, once.
    const std::string address = database.toStdString();
    service::PostgresDatabase accounts(std::make_shared<service::PostgresConnections>(address));
    service::PostgresSessions sessions(std::make_shared<service::PostgresConnections>(address));
    const auto alice = accounts.accountByEmail("alice@example.com");
    ASSERT_TRUE(alice);
    const std::chrono::seconds timeout(60);
    constexpr std::size_t Sessions = 12;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < Sessions; ++i) {
        const auto id = sessions.open(*alice, {100, 100, timeout});
        ASSERT_TRUE(id);
        ids.push_back(*id);
    }
    sessions.deliverToAll("one", timeout);
    for (std::size_t i = 0; i < Sessions; ++i)
        sessions.deliver(ids[i], "to " + std::to_string(i), timeout);
    // The even sessions read up to here; the odd ones keep their lines for the polls below.
    for (std::size_t i = 0; i < Sessions; i += 2)
        ASSERT_EQ(sessions.takeInbox(ids[i], timeout), "one\nto " + std::to_string(i));
    sessions.deliverToAll("two", timeout);

    // Every session once, session 0 twice, and a login id that names no session.
    std::vector<std::string> asked = ids;
    asked.push_back(ids[0]);
    asked.push_back(std::string(32, 'f'));
    const auto read = sessions.takeInboxes(ReadsOf(asked), timeout);
    ASSERT_EQ(read.size(), asked.size());
    for (std::size_t i = 0; i < Sessions; ++i)
        EXPECT_EQ(read[i], i % 2 ? "one\nto " + std::to_string(i) + "\ntwo" : "two") << "session " << i;
    EXPECT_EQ(read[Sessions], "") << "session 0 read its line once, with its first poll";
    EXPECT_EQ(read[Sessions + 1], "");
    EXPECT_EQ(sessions.takeInboxes(ReadsOf(ids), timeout), std::vector<std::string>(Sessions));

    // Looked up and kept alive together, likewise.
    const auto found = sessions.findMany(asked, timeout);
    ASSERT_EQ(found.size(), asked.size());
    for (std::size_t i = 0; i <= Sessions; ++i)
        EXPECT_TRUE(found[i] && found[i]->userName == "alice" && found[i]->accountAllows == true) << i;
    EXPECT_FALSE(found[Sessions + 1]);
    std::vector<bool> refreshed(Sessions + 1, true);
    refreshed.push_back(false);
    EXPECT_EQ(sessions.refreshMany(asked, timeout), refreshed);
}

TEST_F(PostgresServiceTest, PollsAnsweredTogetherEachReadOnFromWhatTheirLauncherShowed)
{
    // One statement for sessions that acknowledge and sessions that do not: each reads from its
    // own place, and only the lines a launcher said it showed, or got without saying, count as read.
    const std::string address = database.toStdString();
    service::PostgresDatabase accounts(std::make_shared<service::PostgresConnections>(address));
    service::PostgresSessions sessions(std::make_shared<service::PostgresConnections>(address));
    const auto alice = accounts.accountByEmail("alice@example.com");
    ASSERT_TRUE(alice);
    const std::chrono::seconds timeout(60);
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(sessions.open(*alice, {100, 100, timeout}).value_or(""));
    sessions.deliverToAll("one", timeout);
    for (std::size_t i = 0; i < ids.size(); ++i)
        sessions.deliver(ids[i], "to " + std::to_string(i), timeout);
    sessions.deliverToAll("two", timeout);
    // A reply with each line's number written "#", after checking the numbers rise.
    const auto marked = [](const std::string &reply) {
        std::string text;
        std::int64_t last = 0;
        for (const ReplyLine &line : SplitReplyLines(reply)) {
            EXPECT_TRUE(!line.number || *line.number > last) << reply;
            last = line.number.value_or(last);
            text += (text.empty() ? "" : "\n") + std::string(line.number ? "#" : "") + std::string(line.text);
        }
        return text;
    };
    // The number of "one", as an acknowledging poll that is not answered shows it.
    const auto lines = SplitReplyLines(sessions.takeInbox({ids[1], 0}, timeout));
    ASSERT_EQ(lines.size(), 3u);
    const std::int64_t one = *lines[0].number, two = *lines[2].number;

    // 0 does not acknowledge; 1 showed nothing; 2 showed "one"; 3 is asked twice, first
    // acknowledging, then not (the first request gets the lines).
    const auto read = sessions.takeInboxes({{ids[0]}, {ids[1], 0}, {ids[2], one}, {ids[3], 0}, {ids[3]}}, timeout);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], "one\nto 0\ntwo");
    EXPECT_EQ(marked(read[1]), "#one\n#to 1\n#two");
    EXPECT_EQ(marked(read[2]), "#to 2\n#two");
    EXPECT_EQ(marked(read[3]), "#one\n#to 3\n#two");
    EXPECT_EQ(read[4], "");

    // Again, each acknowledging all it was given but 1, which showed only "one".
    const auto again = sessions.takeInboxes({{ids[0], two}, {ids[1], one}, {ids[2], two}, {ids[3], two}}, timeout);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0], "");
    EXPECT_EQ(marked(again[1]), "#to 1\n#two");
    EXPECT_EQ(again[2] + again[3], "");
    EXPECT_EQ(sessions.takeInboxes({{ids[1]}, {ids[2]}}, timeout), (std::vector<std::string>{"to 1\ntwo", ""}));
}

TEST_F(PostgresServiceTest, KeepAlivesAndPollsAnsweredTogetherEachGetTheirOwnReply)
{
    const service::Backend backend = service::OpenBackend({{}, database.toStdString()}, false);
    service::Accounts accounts(*backend.database);
    service::ServiceSettings settings(*backend.database);
    service::ServiceContext context{{}, accounts, settings, *backend.sessions, *backend.loginBackOff};
    const std::chrono::seconds timeout(30);
    std::map<std::string, std::string> ids;
    for (const char *name : {"alice", "bob", "carol"}) {
        const auto account = backend.database->accountByEmail(std::string(name) + "@example.com");
        ASSERT_TRUE(account);
        ids[name] = backend.sessions->open(*account, {100, 4, timeout}).value_or("");
        ASSERT_FALSE(ids[name].empty());
    }
    backend.sessions->deliverToAll("[Global] bob: hello", timeout);
    ASSERT_TRUE(backend.database->raiseSessionEpoch("carol")); // the operator ended carol's sessions

    using Kind = service::PollRequest::Kind;
    const auto request = [](Kind kind, std::multimap<std::string, std::string, std::less<>> params) {
        service::PollRequest polled{kind, {}};
        polled.request.method = "POST";
        polled.request.params = std::move(params);
        return polled;
    };
    const auto keepAlive = [&](const std::string &id, const std::string &name) {
        return request(Kind::KeepAlive, {{"message", "Keep Me Loged!"}, {"loginid", id}, {"username", name},
                                         {"email", name + "@example.com"}});
    };
    const auto poll = [&](const std::string &id, const std::string &name) {
        return request(Kind::ChatPoll, {{"command", "CheckChat"}, {"loginid", id}, {"username", name}});
    };
    struct Case {
        service::PollRequest request;
        std::string reply; // a status text is compared by its first seven characters
    };
    const std::vector<Case> cases = {
        {request(Kind::KeepAlive, {{"message", "Keep Me Logged"}, {"loginid", ids["alice"]}}), "Error!"},
        {request(Kind::KeepAlive, {{"message", "Keep Me Loged!"}, {"loginid", "0"}}), "ON!|OK|"},
        {keepAlive(ids["alice"], "alice"), "ON!|OK|"},
        {keepAlive(ids["alice"], "bob"), "ON!|LO|"}, // someone else's login id
        {keepAlive(ids["carol"], "carol"), "ON!|LO|"},
        {request(Kind::ChatPoll, {{"command", "CheckChat"}, {"loginid", ids["alice"]}}), ""},
        {poll(ids["alice"], "alice"), "[Global] bob: hello"},
        {poll(ids["alice"], "alice"), ""}, // read once
        {poll(ids["alice"], "bob"), ""},
        {poll(ids["bob"], "bob"), "[Global] bob: hello"},
        {keepAlive(ids["bob"], "bob"), "ON!|OK|"},
    };
    std::vector<service::PollRequest> requests;
    for (const Case &c : cases)
        requests.push_back(c.request);
    const auto replies = service::AnswerTogether(context, requests);
    ASSERT_EQ(replies.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(replies[i]) << "request " << i;
        const bool status = cases[i].reply.starts_with("ON!|");
        EXPECT_EQ(status ? replies[i]->substr(0, 7) : *replies[i], cases[i].reply) << "request " << i;
    }
    // The ended session is gone; the others are open.
    EXPECT_FALSE(backend.sessions->find(ids["carol"], timeout));
    EXPECT_TRUE(backend.sessions->find(ids["alice"], timeout) && backend.sessions->find(ids["bob"], timeout));
}

TEST(ServiceDatabaseAddress, AddressesThatCannotBeUsedAreRefusedWithASentence)
{
    RunningService service;
    struct Case {
        const char *address;
        int status;
        const char *errorPart;
    };
    const Case cases[] = {
        {"mysql://db.example/quorvel", 1, "The database must be a postgresql:// address."},
        // A password on a command line can be read by every user of the machine.
        {"postgresql://quorvel:s3cret-pw@localhost/quorvel", 1, "must not hold a password"},
        {"postgres:///quorvel?password=s3cret-pw", 1, "must not hold a password"},
        {"postgresql:///quorvel?host=/nonexistent/socket-folder", 1, "Cannot connect to the database"},
        {"postgresql:///quorvel?no_such_parameter=1", 1, "The database address cannot be read"},
        {"", 2, "the option --database needs a postgresql:// address."},
    };
    for (const Case &c : cases) {
        for (const QStringList &command : {QStringList{"show"}, QStringList{"switch", "off"}}) {
            QByteArray errors;
            EXPECT_EQ(service.command(command + QStringList{"--database", c.address}, {}, nullptr, &errors), c.status)
                << c.address;
            EXPECT_TRUE(errors.contains(c.errorPart)) << c.address << ": " << errors.toStdString();
            EXPECT_FALSE(errors.contains("s3cret")) << errors.toStdString();
        }
    }
    // Nothing reached the folder's own database.
    QByteArray shown;
    ASSERT_EQ(service.command({"show"}, {}, &shown), 0);
    EXPECT_TRUE(shown.startsWith("online: on\n")) << shown.toStdString();
}
