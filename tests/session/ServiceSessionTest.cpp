// The session with the service on its own, against a scripted HTTPS peer: what each request
// carries, what each reply means, the guard timers and one request at a time per client.
#include "session/ServiceSession.h"

#include "catalog/GameCatalog.h"
#include "platform/TlsTrust.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Generous: only a broken session ever waits this long.
constexpr int WaitMs = 20000;

const QByteArray LoginPath = "/game/login.server.php";
const QByteArray StatusPath = "/game/check.server.php";
const QByteArray ChatPath = "/game/chat.php";
const QString Launcher = QStringLiteral("1.0.0.4");
const QString Password = QStringLiteral("s3cret pw+&");

// Guards that never fire before a reply of a busy machine, and the clients' own time-outs
// beyond every scripted delay.
ServiceSessionTimings GenerousGuards()
{
    ServiceSessionTimings timings;
    timings.logInResponseMs = timings.checkServerResponseMs = timings.chatResponseMs = 30000;
    timings.logInGuardMs = timings.checkServerGuardMs = timings.chatGuardMs = 15000;
    return timings;
}

// Guards that fire before a late reply (scripted at LateReplyMs after its request arrived)
// comes: both wait on timers of this thread, which fire in the order they are due. A request
// sent when the first guard fired is usually still waiting when that late reply comes.
constexpr int ShortGuardMs = 1000;
constexpr int LateReplyMs = 1500;
ServiceSessionTimings ShortGuards()
{
    ServiceSessionTimings timings = GenerousGuards();
    timings.logInGuardMs = timings.checkServerGuardMs = timings.chatGuardMs = ShortGuardMs;
    return timings;
}

// Everything the session reported, in order.
struct Reports {
    QList<LoginReply> logInReplies;
    QStringList logInTimeouts;
    int logOutDemands = 0;
    QList<ServerStatusReport> statusReplies;
    QList<ServerStatusReport> statusTimeouts;
    QList<ChatReplyLine> chatReplies;
    QStringList chatTimeouts;

    explicit Reports(ServiceSession &session)
    {
        QObject::connect(&session, &ServiceSession::logInReplyRead,
                         [this](const LoginReply &reply) { logInReplies << reply; });
        QObject::connect(&session, &ServiceSession::logInTimedOut,
                         [this](const QString &line) { logInTimeouts << line; });
        QObject::connect(&session, &ServiceSession::logOutDemanded, [this] { ++logOutDemands; });
        QObject::connect(&session, &ServiceSession::statusReplyRead,
                         [this](const ServerStatusReport &report) { statusReplies << report; });
        QObject::connect(&session, &ServiceSession::statusTimedOut,
                         [this](const ServerStatusReport &report) { statusTimeouts << report; });
        QObject::connect(&session, &ServiceSession::chatReplyRead,
                         [this](const ChatReplyLine &reply) { chatReplies << reply; });
        QObject::connect(&session, &ServiceSession::chatTimedOut,
                         [this](const QString &line) { chatTimeouts << line; });
    }
};

struct ServiceSessionTest : ::testing::Test {
    ScriptedHttpsPeer peer;
    SessionState state;
    std::unique_ptr<ServiceSession> session;
    std::unique_ptr<Reports> reports;

    void SetUp() override
    {
        ASSERT_TRUE(peer.isListening());
        qputenv(TlsTrust::ExtraCaFileVariable, peer.authorityFile().toLocal8Bit());
        TlsTrust::InstallProgramTrust();
        start(GenerousGuards());
    }

    void start(const ServiceSessionTimings &timings)
    {
        reports.reset();
        session = std::make_unique<ServiceSession>(state, timings);
        session->setEndpoints(ServiceEndpoints::FromOrigin(peer.origin()));
        session->setLauncherVersion(Launcher);
        reports = std::make_unique<Reports>(*session);
    }

    // As after a status reply that announced this launcher as the newest.
    void online()
    {
        state.Status.ServerState = QStringLiteral("ON");
        state.Status.LatestLauncherVersion = Launcher;
    }

    // Logged in as "Ann" (login id 42) through a granted reply.
    void logInAsAnn()
    {
        online();
        peer.queueReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|42"));
        const qsizetype before = reports->logInReplies.size();
        ASSERT_EQ(session->logIn(QStringLiteral("ann@example.org"), Password), LoginRefusal::None);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports->logInReplies.size() > before; }, WaitMs));
        ASSERT_TRUE(state.LoggedIn);
    }

    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, WaitMs); }
};

} // namespace

TEST_F(ServiceSessionTest, EveryLoginKeywordMeansWhatItSays)
{
    struct Case {
        QByteArray reply;
        LoginReplyKind kind;
        QStringList lines;
        bool loggedIn;
        bool autoLogIn;
    };
    const Case cases[] = {
        {"Error!", LoginReplyKind::LogInFailed, {"LogIn failed!"}, false, false},
        {"Error! and more", LoginReplyKind::Unknown, {}, false, true},
        {"LogOffOK! bye", LoginReplyKind::LogOffOk, {"LogOff successful."}, false, true},
        {"ErrLogOff!", LoginReplyKind::LogOffError, {"Error Loging Off."}, false, true},
        {"AccDisabled!", LoginReplyKind::AccountDisabled, {"Your account is disabled!"}, false, false},
        {"WrongUsrPass!", LoginReplyKind::WrongUserOrPassword, {"Wrong Username or Password!"}, false, false},
        {"LogIn Granted! Ann|x|42", LoginReplyKind::Granted,
         {"Welcome Ann|x.", "Type '/?' to display commands."}, true, true},
        {"MaxClientsReached!", LoginReplyKind::MaxClientsReached,
         {"Maximum clients online is reached! Please try again later."}, false, false},
        {"wrongusrpass!", LoginReplyKind::Unknown, {}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        state = SessionState();
        online();
        start(GenerousGuards());
        peer.clearRequests();
        peer.queueReply(LoginPath, ScriptedReply::Text(c.reply));

        EXPECT_EQ(session->logIn(QStringLiteral("Ann@Example.ORG"), Password), LoginRefusal::None);
        EXPECT_FALSE(session->logInReady());
        EXPECT_TRUE(session->logInGuard().isActive());
        ASSERT_TRUE(waitFor([&] { return !reports->logInReplies.isEmpty(); }));

        const RecordedRequest request = peer.requestsTo(LoginPath).value(0);
        EXPECT_EQ(request.fieldNames(), (QStringList{"message", "email", "password"}));
        EXPECT_EQ(request.field("message"), "LogIn Request.");
        EXPECT_EQ(request.field("email"), "ann@example.org");
        EXPECT_TRUE(request.field("password") == Password) << "the password field differs";

        const LoginReply reply = reports->logInReplies.first();
        EXPECT_EQ(int(reply.kind), int(c.kind));
        EXPECT_EQ(reply.consoleLines, c.lines);
        EXPECT_EQ(state.LoggedIn, c.loggedIn);
        EXPECT_EQ(state.AutoLogIn, c.autoLogIn);
        EXPECT_TRUE(session->logInReady());
        EXPECT_FALSE(session->logInGuard().isActive());
        EXPECT_EQ(reports->logInReplies.size(), 1);
    }
}

TEST_F(ServiceSessionTest, GrantedLoginOpensTheSessionItSentFor)
{
    online();
    peer.queueReply(StatusPath, ScriptedReply::Text("ON!|OK|0003|005|1.0.0.4"));
    session->sendKeepAlive();
    ASSERT_TRUE(waitFor([&] { return reports->statusReplies.size() == 1; }));
    // Before any login the keep-alive carries only the message and the login id "0".
    EXPECT_EQ(peer.requestsTo(StatusPath).value(0).fieldNames(), (QStringList{"message", "loginid"}));
    EXPECT_EQ(peer.requestsTo(StatusPath).value(0).field("loginid"), "0");

    peer.queueReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|42"));
    ASSERT_EQ(session->logIn(QStringLiteral("Ann@Example.ORG"), Password), LoginRefusal::None);
    ASSERT_TRUE(waitFor([&] { return state.LoggedIn; }));
    EXPECT_EQ(state.SessionEMail, "ann@example.org");
    EXPECT_TRUE(state.SessionPassword == Password);
    EXPECT_EQ(state.UserName, "Ann");
    EXPECT_EQ(state.LoginId, "42");

    // The first chat request joins "Global"; the next ones poll it.
    session->pollChat();
    ASSERT_TRUE(waitFor([&] { return session->chatReady(); }));
    session->pollChat();
    ASSERT_TRUE(waitFor([&] { return peer.requestsTo(ChatPath).size() == 2; }));
    const RecordedRequest join = peer.requestsTo(ChatPath).at(0);
    EXPECT_EQ(join.fieldNames(), (QStringList{"username", "command", "channel", "loginid", "shownupto"}));
    EXPECT_EQ(join.field("command"), "Join!");
    EXPECT_EQ(join.field("channel"), "Global");
    EXPECT_EQ(join.field("loginid"), "42");
    EXPECT_EQ(peer.requestsTo(ChatPath).at(1).field("command"), "CheckChat");

    // The keep-alive now carries the session, and a logoff ends it.
    session->sendKeepAlive();
    ASSERT_TRUE(waitFor([&] { return reports->statusReplies.size() == 2; }));
    const RecordedRequest keepAlive = peer.requestsTo(StatusPath).at(1);
    EXPECT_EQ(keepAlive.fieldNames(), (QStringList{"message", "email", "loginid", "username"}));
    EXPECT_EQ(keepAlive.field("message"), "Keep Me Loged!");
    EXPECT_EQ(keepAlive.field("email"), "ann@example.org");
    EXPECT_EQ(keepAlive.field("username"), "Ann");

    peer.queueReply(LoginPath, ScriptedReply::Text("LogOffOK!"));
    session->logOut();
    EXPECT_FALSE(state.LoggedIn);
    EXPECT_FALSE(state.AutoLogIn);
    EXPECT_FALSE(session->chatReady());
    ASSERT_TRUE(waitFor([&] { return reports->logInReplies.size() == 2; }));
    const RecordedRequest logoff = peer.requestsTo(LoginPath).at(1);
    EXPECT_EQ(logoff.fieldNames(), (QStringList{"message", "email", "loginid"}));
    EXPECT_EQ(logoff.field("message"), "LogOFF!");
    EXPECT_EQ(logoff.field("loginid"), "42");
    // The session's fields stay for the keep-alives that follow.
    EXPECT_EQ(state.UserName, "Ann");
}

TEST_F(ServiceSessionTest, RefusedLoginSendsNothingAndDisarmsTheAutomaticLogin)
{
    struct Case {
        const char *serverState;
        const char *latest;
        const char *email;
        const char *password;
        LoginRefusal refusal;
    };
    const Case cases[] = {
        {"", "", "", "", LoginRefusal::ServerOffline}, // before the first status reply
        {"OFF", "1.0.0.4", "a@b.org", "pw", LoginRefusal::ServerOffline},
        {"Error", "Unknown", "a@b.org", "pw", LoginRefusal::ServerOffline},
        {"ON", "1.0.0.5", "a@b.org", "pw", LoginRefusal::UpdateNeeded},
        {"ON", "1.0.0.3", "a@b.org", "pw", LoginRefusal::UpdateNeeded},
        {"ON", "1.0.0.4", "", "pw", LoginRefusal::MissingCredentials},
        {"ON", "1.0.0.4", "a@b.org", "", LoginRefusal::MissingCredentials},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverState + std::string(" ") + c.latest + " " + c.email);
        state.Status.ServerState = QString::fromLatin1(c.serverState);
        state.Status.LatestLauncherVersion = QString::fromLatin1(c.latest);
        state.AutoLogIn = true;
        EXPECT_EQ(session->logIn(QString::fromLatin1(c.email), QString::fromLatin1(c.password)), c.refusal);
        EXPECT_FALSE(state.AutoLogIn);
        EXPECT_TRUE(session->logInReady());
        EXPECT_FALSE(session->logInGuard().isActive());
    }
    // A login that goes out afterwards is the only one the service sees.
    logInAsAnn();
    EXPECT_EQ(peer.requestsTo(LoginPath).size(), 1);
}

TEST_F(ServiceSessionTest, EachClientCarriesOneRequestAtATime)
{
    struct Case {
        const char *name;
        QByteArray path;
        QByteArray reply;
        std::function<void()> prepare;
        std::function<void()> send;
        std::function<bool()> ready;
    };
    const Case cases[] = {
        {"login", LoginPath, "WrongUsrPass!", [&] { online(); },
         [&] { session->logIn(QStringLiteral("ann@example.org"), Password); },
         [&] { return session->logInReady(); }},
        {"logoff", LoginPath, "LogOffOK!", [&] { state.LoggedIn = true; }, [&] { session->sendLogoff(); },
         [&] { return session->logInReady(); }},
        {"keep-alive", StatusPath, "ON!|OK|0003|005|1.0.0.4", [] {}, [&] { session->sendKeepAlive(); },
         [&] { return session->keepAliveReady(); }},
        {"chat", ChatPath, "[Global] Bob: hi",
         [&] {
             state.LoggedIn = true;
             session->chat().prepareJoinAfterLogin();
         },
         [&] { session->pollChat(); }, [&] { return session->chatReady(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state = SessionState();
        start(GenerousGuards());
        peer.clearRequests();
        c.prepare();
        peer.queueReply(c.path, ScriptedReply::Late(c.reply, 400));
        peer.queueReply(c.path, ScriptedReply::Text(c.reply));

        c.send();
        EXPECT_FALSE(c.ready());
        c.send(); // waits: sends nothing
        ASSERT_TRUE(waitFor([&] { return c.ready(); }));
        EXPECT_EQ(peer.requestsTo(c.path).size(), 1);

        c.send(); // the reply freed the client
        ASSERT_TRUE(waitFor([&] { return peer.requestsTo(c.path).size() == 2; }));
    }
}

TEST_F(ServiceSessionTest, ALogoffWaitsForNothingWhileALoginWaits)
{
    online();
    state.LoggedIn = true;
    peer.queueReply(LoginPath, ScriptedReply::Late("LogIn Granted! Ann|42", 400));
    session->logIn(QStringLiteral("ann@example.org"), Password);
    session->sendLogoff(); // a login waits: nothing is sent
    ASSERT_TRUE(waitFor([&] { return session->logInReady(); }));
    EXPECT_EQ(peer.requestsTo(LoginPath).size(), 1);

    // A logoff whose reply never comes does not hold back the next login.
    peer.queueReply(LoginPath, ScriptedReply::NoReply());
    session->sendLogoff();
    EXPECT_FALSE(session->logInReady());
    ASSERT_TRUE(waitFor([&] { return peer.requestsTo(LoginPath).size() == 2; })); // took the held reply
    peer.queueReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|43"));
    session->logIn(QStringLiteral("ann@example.org"), Password);
    ASSERT_TRUE(waitFor([&] { return state.LoginId == "43"; }));
    EXPECT_TRUE(session->logInReady());
}

// A reply after its guard fired is still read, but it frees nothing: the request that went
// out since keeps its own guard, which reports its own time-out.
TEST_F(ServiceSessionTest, ALateReplyIsReadButTheNewerRequestKeepsItsGuard)
{
    struct Case {
        const char *name;
        QByteArray path;
        QByteArray lateReply;
        std::function<void()> prepare;
        std::function<void()> send;
        std::function<qsizetype()> timeouts;
        std::function<qsizetype()> replies;
        std::function<bool()> ready;
        std::function<void()> checkLateReply;
        QString timeoutLine;
    };
    const Case cases[] = {
        {"login", LoginPath, "LogIn Granted! Ann|42", [&] { online(); },
         [&] { session->logIn(QStringLiteral("ann@example.org"), Password); },
         [&] { return reports->logInTimeouts.size(); }, [&] { return reports->logInReplies.size(); },
         [&] { return session->logInReady(); },
         [&] {
             EXPECT_TRUE(state.LoggedIn); // handled in full
             EXPECT_EQ(state.UserName, "Ann");
         },
         QStringLiteral("LogIn server time out!")},
        {"keep-alive", StatusPath, "ON!|OK|0003|005|1.0.0.4", [] {}, [&] { session->sendKeepAlive(); },
         [&] { return reports->statusTimeouts.size(); }, [&] { return reports->statusReplies.size(); },
         [&] { return session->keepAliveReady(); },
         [&] { EXPECT_EQ(reports->statusReplies.value(0).decision.statusWord, "ONLINE"); }, QString()},
        {"chat", ChatPath, "[Global] Bob: late",
         [&] {
             state.LoggedIn = true;
             session->chat().prepareJoinAfterLogin();
         },
         [&] { session->pollChat(); }, [&] { return reports->chatTimeouts.size(); },
         [&] { return reports->chatReplies.size(); }, [&] { return session->chatReady(); },
         [&] { EXPECT_EQ(reports->chatReplies.value(0).text, "[Global] Bob: late"); },
         QStringLiteral("Can't reach the chat server !")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state = SessionState();
        start(ShortGuards());
        peer.clearRequests();
        c.prepare();
        peer.queueReply(c.path, ScriptedReply::Late(c.lateReply, LateReplyMs));
        peer.queueReply(c.path, ScriptedReply::NoReply());

        c.send();
        ASSERT_TRUE(waitFor([&] { return c.timeouts() == 1; }));
        EXPECT_EQ(c.replies(), 0); // the guard fires first
        EXPECT_TRUE(c.ready());
        // The first request takes the late reply, the second the missing one.
        ASSERT_TRUE(waitFor([&] { return peer.requestsTo(c.path).size() == 1; }));
        c.send();
        ASSERT_TRUE(waitFor([&] { return peer.requestsTo(c.path).size() == 2; }));

        ASSERT_TRUE(waitFor([&] { return c.replies() == 1; }));
        c.checkLateReply();
        ASSERT_TRUE(waitFor([&] { return c.timeouts() == 2; })) << "the late reply stopped the newer guard";
        EXPECT_TRUE(c.ready());
        if (c.path == StatusPath)
            EXPECT_EQ(reports->statusTimeouts.value(1).decision.statusWord, "Unavaiable");
        else if (c.path == LoginPath)
            EXPECT_EQ(reports->logInTimeouts, QStringList({c.timeoutLine, c.timeoutLine}));
        else
            EXPECT_EQ(reports->chatTimeouts, QStringList({c.timeoutLine, c.timeoutLine}));
    }
}

TEST_F(ServiceSessionTest, ALineThatComesAgainIsShownOnceAndEveryRequestSaysWhatWasShown)
{
    // The service sends numbered lines again until a request says they were shown (after a
    // failover, or a reply the guard gave up on): each reaches the console once, and only the
    // lines shown make the sound.
    logInAsAnn();
    peer.clearRequests();
    const QByteArray replies[] = {
        "5\t[Global] Bob: hi",
        "5\t[Global] Bob: hi",
        "5\t[Global] Bob: hi\n6\t[w] Bob: psst",
        "6\t[w] Bob: psst\n7\t[Global] Bob: bye",
    };
    for (const QByteArray &reply : replies)
        peer.queueReply(ChatPath, ScriptedReply::Text(reply));
    for (int i = 0; i < 4; ++i) {
        session->pollChat();
        ASSERT_TRUE(waitFor([&] { return session->chatReady(); }));
    }
    QStringList shown, acknowledged;
    for (const ChatReplyLine &line : reports->chatReplies)
        shown << line.text;
    for (const RecordedRequest &request : peer.requestsTo(ChatPath))
        acknowledged << request.field(QStringLiteral("shownupto"));
    EXPECT_EQ(shown, QStringList({"[Global] Bob: hi", "[w] Bob: psst", "[Global] Bob: bye"}));
    ASSERT_EQ(reports->chatReplies.size(), 3);
    EXPECT_EQ(reports->chatReplies[1].sound, ChatSound::Whisper);
    EXPECT_EQ(reports->chatReplies[2].sound, ChatSound::Message); // the whisper before it was dropped
    EXPECT_EQ(acknowledged, QStringList({"0", "5", "5", "6"}));
}

TEST_F(ServiceSessionTest, AMissingStatusReplyEndsTheSessionWithoutALogoff)
{
    logInAsAnn();
    start(ShortGuards());
    peer.setReply(StatusPath, ScriptedReply::NoReply());
    session->sendKeepAlive();
    ASSERT_TRUE(waitFor([&] { return !reports->statusTimeouts.isEmpty(); }));

    EXPECT_FALSE(state.LoggedIn);
    EXPECT_TRUE(state.AutoLogIn); // the automatic login comes back with the service
    EXPECT_EQ(state.Status.ServerState, "Error");
    EXPECT_EQ(state.Status.LatestLauncherVersion, "Unknown");
    const ServerStatusDecision decision = reports->statusTimeouts.first().decision;
    EXPECT_EQ(decision.statusWord, "Unavaiable");
    EXPECT_TRUE(decision.showLoginScreen);
    EXPECT_FALSE(decision.forceLogOut); // already ended: no logoff, no second "Bye bye"
    EXPECT_EQ(reports->logOutDemands, 0);
    EXPECT_TRUE(session->keepAliveReady());
    EXPECT_EQ(peer.requestsTo(LoginPath).size(), 1); // only the login
}

// Status replies that end an open session: "LO|" asks for it (the window logs out at once,
// before the status is shown); being offline, unreachable or out of date makes the shown
// status log out.
TEST_F(ServiceSessionTest, StatusRepliesThatEndTheSession)
{
    struct Case {
        QByteArray reply;
        bool demanded;         // logOutDemanded, before the status is reported
        bool decisionLogsOut;  // the reported decision logs out
        const char *statusWord;
    };
    const Case cases[] = {
        {"ON!|LO|0003|005|1.0.0.4", true, false, "ONLINE"},
        {"OFF|OK|0003|005|1.0.0.4", false, true, "OFFLINE"},
        {"ON!|OK|0003|005|1.0.0.5", false, true, "ONLINE"},
        {"Bad Gateway", false, true, "Unavaiable"},
        {"ON!|OK|0003|005|1.0.0.4", false, false, "ONLINE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        state = SessionState();
        start(GenerousGuards());
        peer.clearRequests();
        logInAsAnn();
        // As the window does: its Log Out ends the session through the session.
        QObject::connect(session.get(), &ServiceSession::logOutDemanded, session.get(), &ServiceSession::logOut);
        bool loggedInWhenReported = true;
        QObject::connect(session.get(), &ServiceSession::statusReplyRead, session.get(),
                         [&] { loggedInWhenReported = state.LoggedIn; });
        peer.queueReply(StatusPath, ScriptedReply::Text(c.reply));
        if (c.demanded)
            peer.queueReply(LoginPath, ScriptedReply::Text("LogOffOK!"));

        session->sendKeepAlive();
        ASSERT_TRUE(waitFor([&] { return reports->statusReplies.size() == 1; }));
        EXPECT_EQ(reports->logOutDemands, c.demanded ? 1 : 0);
        EXPECT_EQ(loggedInWhenReported, !c.demanded);
        const ServerStatusDecision decision = reports->statusReplies.first().decision;
        EXPECT_EQ(decision.forceLogOut, c.decisionLogsOut);
        EXPECT_EQ(decision.statusWord, c.statusWord);
        if (c.demanded) {
            ASSERT_TRUE(waitFor([&] { return peer.requestsTo(LoginPath).size() == 2; }));
            EXPECT_EQ(peer.requestsTo(LoginPath).at(1).field("message"), "LogOFF!");
            EXPECT_FALSE(state.AutoLogIn);

            // The same reply while logged out asks nothing.
            peer.queueReply(StatusPath, ScriptedReply::Text(c.reply));
            session->sendKeepAlive();
            ASSERT_TRUE(waitFor([&] { return reports->statusReplies.size() == 2; }));
            EXPECT_EQ(reports->logOutDemands, 1);
        }
    }
}

TEST_F(ServiceSessionTest, StatusRepliesArmTheAutomaticLoginUnlessLogOutHeldIt)
{
    const auto reply = [&](const QByteArray &text) {
        const qsizetype before = reports->statusReplies.size();
        peer.queueReply(StatusPath, ScriptedReply::Text(text));
        session->sendKeepAlive();
        return waitFor([&] { return reports->statusReplies.size() > before; });
    };
    state.AutoLogIn = false;
    ASSERT_TRUE(reply("ON!|OK|0003|005|1.0.0.4"));
    EXPECT_FALSE(state.AutoLogIn); // judged on the previous reply's version: none yet
    ASSERT_TRUE(reply("ON!|OK|0003|005|1.0.0.4"));
    EXPECT_TRUE(state.AutoLogIn);
    EXPECT_TRUE(session->automaticLogInDue(true));
    EXPECT_FALSE(session->automaticLogInDue(false)); // no saved credentials at hand

    // Log Out by the player: no status reply arms it again, until a login by hand.
    session->holdAutomaticLogIn();
    session->logOut();
    ASSERT_TRUE(reply("ON!|OK|0003|005|1.0.0.4"));
    EXPECT_FALSE(state.AutoLogIn);
    EXPECT_FALSE(session->automaticLogInDue(true));
    logInAsAnn();
    EXPECT_FALSE(state.AutoLogInHeldByLogOut);
    EXPECT_FALSE(session->automaticLogInDue(true)); // logged in

    // An older launcher announced: told once per version.
    QStringList lines;
    for (const char *text : {"ON!|OK|0003|005|1.0.0.3", "ON!|OK|0003|005|1.0.0.3",
                                   "ON!|OK|0003|005|1.0.0.4", "ON!|OK|0003|005|1.0.0.3"}) {
        ASSERT_TRUE(reply(text));
        lines << reports->statusReplies.last().consoleLine;
    }
    const QString older = QStringLiteral("The service announces an older launcher (v1.0.0.3): no update.");
    EXPECT_EQ(lines, QStringList({older, QString(), QString(), older}));
}

TEST_F(ServiceSessionTest, StopEndsKeepAlivesAndChat)
{
    logInAsAnn();
    session->stop();
    EXPECT_FALSE(session->keepAliveReady());
    EXPECT_FALSE(session->chatReady());
    session->sendKeepAlive();
    session->pollChat();
    // A marker on the login client: once its reply is in, the others would have arrived too.
    peer.queueReply(LoginPath, ScriptedReply::Text("LogOffOK!"));
    session->sendLogoff();
    ASSERT_TRUE(waitFor([&] { return reports->logInReplies.size() == 2; }));
    QTest::qWait(200);
    EXPECT_TRUE(peer.requestsTo(StatusPath).isEmpty());
    EXPECT_TRUE(peer.requestsTo(ChatPath).isEmpty());
}
