#include "platform/FormPostClient.h"
#include "platform/TlsTrust.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QTcpServer>
#include <QTest>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Generous: only a broken client ever waits this long.
constexpr int WaitMs = 20000;

// Everything a client reported, by request id.
struct ClientResults {
    QHash<quint64, QByteArray> completed;
    QHash<quint64, QNetworkReply::NetworkError> failed;

    // The lambdas hold this object's address, so it must not be moved or copied into place of the
    // connected one.
    explicit ClientResults(FormPostClient &client)
    {
        QObject::connect(&client, &FormPostClient::requestCompleted,
                         [this](quint64 id, const QByteArray &body) { completed.insert(id, body); });
        QObject::connect(&client, &FormPostClient::requestFailed,
                         [this](quint64 id, QNetworkReply::NetworkError e) { failed.insert(id, e); });
    }
    // The count is a running total of both tables, not of new arrivals: after one finished
    // request, waiting for the next takes 2. Ends are keyed by id, so a repeated completion of one
    // request does not raise it.
    bool waitForEnds(int count)
    {
        return QTest::qWaitFor([&] { return completed.size() + failed.size() >= count; }, WaitMs);
    }
};

struct FormPostClientTest : ::testing::Test {
    ScriptedHttpsPeer peer;

    void SetUp() override
    {
        ASSERT_TRUE(peer.isListening());
        // The variable names the peer's authority file and is set before trust is installed, so
        // that the peer's certificate can be accepted.
        qputenv(TlsTrust::ExtraCaFileVariable, peer.authorityFile().toLocal8Bit());
        TlsTrust::InstallProgramTrust();
    }
    QUrl url(const char *path) const { return QUrl(peer.origin() + path); }
};

} // namespace

TEST_F(FormPostClientTest, SendsTheFormFieldByFieldWithItsHeaders)
{
    peer.setReply("/game/login.server.php", ScriptedReply::Text("LogIn Granted!|Bob|42"));
    FormPostClient client(3000);
    ClientResults results(client);

    // Sent raw, '&' would end the field early, while '+' and '%' would be decoded into something
    // else.
    const QString secret = QStringLiteral("p=w rd+1%&");
    const quint64 id = client.post(url("/game/login.server.php"),
                                   {{"message", "LogIn Request."},
                                    {"email", "a+b&c@x.org"},
                                    {"empty", ""},
                                    {"password", secret},
                                    {"note", QString::fromUtf8("Zo\xc3\xab \xe2\x9c\x93")}});
    ASSERT_TRUE(results.waitForEnds(1));
    EXPECT_EQ(results.completed.value(id), "LogIn Granted!|Bob|42");

    ASSERT_EQ(peer.requests().size(), 1);
    const RecordedRequest request = peer.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/game/login.server.php");
    // The field named "empty" is absent because fields without a value are not sent.
    EXPECT_EQ(request.fieldNames(), (QStringList{"message", "email", "password", "note"}));
    EXPECT_EQ(request.field("message"), "LogIn Request.");
    EXPECT_EQ(request.field("email"), "a+b&c@x.org");
    // Compared inside EXPECT_TRUE, so a failure prints the message and not the two passwords, as
    // EXPECT_EQ would.
    EXPECT_TRUE(request.field("password") == secret) << "the password field differs";
    EXPECT_EQ(request.field("note"), QString::fromUtf8("Zo\xc3\xab \xe2\x9c\x93"));
    // The decoded fields above cannot show how they were escaped, so the raw body is checked as
    // well.
    EXPECT_TRUE(request.body.contains("email=a%2Bb%26c%40x.org&"));
    EXPECT_EQ(request.header("user-agent"), "Quorvel");
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("cookie"), "");
}

TEST_F(FormPostClientTest, AnErrorStatusWithABodyIsAReply)
{
    peer.setReply("/game/check.server.php", ScriptedReply::Text("<h1>Server Error</h1>", 500));
    peer.setReply("/game/chat.php", ScriptedReply::Text("", 503));
    FormPostClient client(3000);
    ClientResults results(client);

    const quint64 status = client.post(url("/game/check.server.php"), {{"message", "x"}});
    const quint64 chat = client.post(url("/game/chat.php"), {{"command", "CheckChat"}});
    ASSERT_TRUE(results.waitForEnds(2));
    EXPECT_TRUE(results.failed.isEmpty());
    EXPECT_EQ(results.completed.value(status), "<h1>Server Error</h1>");
    // QHash::value gives an empty array for an unknown id, which would pass the next check;
    // contains() proves that the empty reply really arrived.
    ASSERT_TRUE(results.completed.contains(chat));
    EXPECT_EQ(results.completed.value(chat), "");
}

TEST_F(FormPostClientTest, RedirectsAreNotFollowedAndCookiesNotKept)
{
    ScriptedReply moved = ScriptedReply::Text("moved", 302);
    moved.headers = {{"Location", "/elsewhere"}, {"Set-Cookie", "session=abc; Path=/"}};
    peer.setReply("/game/login.server.php", moved);
    // The target would answer if asked, so a followed redirect would show up as "followed" and as
    // a request to this path.
    peer.setReply("/elsewhere", ScriptedReply::Text("followed"));
    FormPostClient client(3000);
    ClientResults results(client);

    const quint64 first = client.post(url("/game/login.server.php"), {{"message", "x"}});
    ASSERT_TRUE(results.waitForEnds(1));
    EXPECT_EQ(results.completed.value(first), "moved");

    // The second post gives the client a chance to send back the cookie set by the first reply.
    const quint64 second = client.post(url("/game/login.server.php"), {{"message", "y"}});
    ASSERT_TRUE(results.waitForEnds(2));
    EXPECT_EQ(results.completed.value(second), "moved");

    EXPECT_TRUE(peer.requestsTo("/elsewhere").isEmpty());
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(peer.requests()[1].header("cookie"), "");
}

TEST_F(FormPostClientTest, EveryRequestGetsItsOwnReplyEvenWhenOneArrivesLate)
{
    // The 1.5-second delay stays well inside the client's 10-second limit, so the late reply must
    // complete and not time out.
    peer.queueReply("/game/login.server.php", ScriptedReply::Late("LogIn Granted!|First|1", 1500));
    peer.queueReply("/game/login.server.php", ScriptedReply::Text("WrongUsrPass!"));
    peer.queueReply("/game/login.server.php", ScriptedReply::Text("LogOffOK!"));
    FormPostClient client(10000);
    ClientResults results(client);

    const quint64 late = client.post(url("/game/login.server.php"), {{"message", "1"}});
    // Replies are queued per path, so each request must reach the peer before the next is posted;
    // otherwise the late reply could go to another one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, WaitMs));
    const quint64 second = client.post(url("/game/login.server.php"), {{"message", "2"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 2; }, WaitMs));
    const quint64 third = client.post(url("/game/login.server.php"), {{"message", "3"}});

    ASSERT_TRUE(results.waitForEnds(3));
    EXPECT_TRUE(results.failed.isEmpty());
    EXPECT_EQ(results.completed.value(late), "LogIn Granted!|First|1");
    EXPECT_EQ(results.completed.value(second), "WrongUsrPass!");
    EXPECT_EQ(results.completed.value(third), "LogOffOK!");
    // A set drops duplicates, so a size of three means three distinct ids.
    EXPECT_EQ(QSet<quint64>({late, second, third}).size(), 3);
}

TEST_F(FormPostClientTest, TransportFailuresGiveNoCompletion)
{
    // A port on which nobody listens.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port is read before close(), since a closed server reports 0.
    const quint16 refusedPort = closed.serverPort();
    closed.close();

    peer.setReply("/hold", ScriptedReply::NoReply());
    peer.setReply("/drop", ScriptedReply::DropConnection());
    struct Case {
        const char *name;
        QUrl url;
    } cases[] = {
        {"client's own time-out", url("/hold")},
        {"connection dropped", url("/drop")},
        {"connection refused", QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(refusedPort))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client and result set for each case keep earlier failures out of the count. Its
        // 500 ms limit is what ends "/hold", long before the test's own wait runs out.
        FormPostClient client(500);
        ClientResults results(client);
        const quint64 id = client.post(c.url, {{"message", "x"}});
        ASSERT_TRUE(results.waitForEnds(1));
        EXPECT_TRUE(results.completed.isEmpty());
        EXPECT_TRUE(results.failed.contains(id));
    }
}

// The launcher sets its trust up only after its first paint: a request made before that (or
// in a program that never installs it) installs the trust itself, so the extra authority
// counts from the first connection on. Under ctest each test runs in a process of its own,
// where nothing has installed the trust before this request.
TEST(FormPostClientTrust, TheFirstRequestInstallsTheProgramTrust)
{
    // Run with the other tests in one process (the sanitizer run), an earlier request has
    // installed the trust already, for another peer's authority.
    if (TlsTrust::ProgramTrustEnsured())
        GTEST_SKIP() << "the program's trust was installed before in this process";
    ScriptedHttpsPeer peer;
    ASSERT_TRUE(peer.isListening());
    qputenv(TlsTrust::ExtraCaFileVariable, peer.authorityFile().toLocal8Bit());
    peer.setReply("/game/status.php", ScriptedReply::Text("Server OK"));
    FormPostClient client(WaitMs);
    ClientResults results(client);
    const quint64 id = client.post(QUrl(peer.origin() + "/game/status.php"), {{"message", "Status"}});
    ASSERT_TRUE(results.waitForEnds(1));
    EXPECT_EQ(results.completed.value(id), "Server OK");
    EXPECT_FALSE(results.failed.contains(id)) << "failed with " << results.failed.value(id);
    EXPECT_FALSE(TlsTrust::EnsureProgramTrust().extraAuthorities.isEmpty());
}
