// The chat of the real window against a scripted peer: the polls, the typed commands, the
// replies with their sounds, one request at a time and the time-out.
#include "tests/session_ui/SessionHarness.h"

#include "tests/support/ScriptedHttpsPeer.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QByteArray LoginPath = "/game/login.server.php";
const QByteArray StatusPath = "/game/check.server.php";
const QByteArray ChatPath = "/game/chat.php";

using Fields = QList<QPair<QString, QString>>;
} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so no requests,
// queued replies or log events carry over from one case to the next.
class ChatPeerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void repliesShowWithTheirSounds();
    void typedLinesGoOutWithTheNextRequest_data();
    void typedLinesGoOutWithTheNextRequest();
    void localCommandsActOnTheLinesDirectly();
    void oneRequestAtATimeAndTypedLinesWaitInOrder();
    void timeOutReportsAndPollingGoesOn();

private:
    // Logged in as "Ann" (login id 42), the join of "Global" answered.
    TMainForm &startLoggedIn();
    // The first chat request that arrives after the ones already recorded.
    RecordedRequest nextChatRequest();

    std::unique_ptr<PeerBackedLauncher> m_env;
};

void ChatPeerTest::init()
{
    m_env = std::make_unique<PeerBackedLauncher>();
    QVERIFY(m_env->peer.isListening());
    m_env->peer.setReply(StatusPath, ScriptedReply::Text("ON!|OK|0001|001|1.0.0.4"));
    // The name and id in this reply come back in later chat requests as username "Ann" and loginid
    // "42".
    m_env->peer.setReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|42"));
}

void ChatPeerTest::cleanup()
{
    // Runs after a failed test too, so the window and its peer are gone before the next init.
    m_env.reset();
}

TMainForm &ChatPeerTest::startLoggedIn()
{
    TMainForm &f = m_env->start();
    [&] {
        QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
        f.Login->EMailEdit->setText(QStringLiteral("ann@example.org"));
        f.Login->PasswordEdit->setText(QStringLiteral("pw"));
        f.Login->OKBtnClick();
        QTRY_VERIFY_WITH_TIMEOUT(f.LoggedIn, ReplyLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo(ChatPath).isEmpty(), ReplyLimitMs);
        QCOMPARE(m_env->peer.requestsTo(ChatPath).first().field("command"), QStringLiteral("Join!"));
    }();
    m_env->log->clear();
    return f;
}

RecordedRequest ChatPeerTest::nextChatRequest()
{
    // The number already recorded is also the index of the next one to arrive: with 2 seen, the
    // new request is requests[2].
    const qsizetype seen = m_env->peer.requestsTo(ChatPath).size();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(ChatPath).size() > seen, ReplyLimitMs); }();
    const QList<RecordedRequest> requests = m_env->peer.requestsTo(ChatPath);
    // After a time-out an empty request is returned, so the caller's comparison fails instead of
    // an index running past the end.
    return requests.size() > seen ? requests[seen] : RecordedRequest();
}

void ChatPeerTest::repliesShowWithTheirSounds()
{
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text("")); // the join
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text("[Global] Bob: hi"));
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text(""));
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text("[w] Bob: psst"));
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text("caf\xC3\xA9 \xE2\x9C\x93 ends in [w]"));
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text("<html>502</html>", 502));
    TMainForm &f = startLoggedIn();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->log->events.contains("line:<html>502</html>"), ReplyLimitMs);
    const QStringList events = m_env->log->events.mid(m_env->log->events.indexOf("sound:SndMessage"));
    QCOMPARE(events, QStringList({"sound:SndMessage", "line:[Global] Bob: hi", "sound:SndMessageWhisper",
                                         "line:[w] Bob: psst", "sound:SndMessageWhisper",
                                         QString::fromUtf8("line:caf\u00e9 \u2713 ends in [w]"), "sound:SndMessage",
                                         "line:<html>502</html>"}));

    // A poll carries exactly these fields.
    const RecordedRequest poll = m_env->peer.requestsTo(ChatPath).at(1);
    QCOMPARE(poll.fieldNames(), QStringList({"username", "command", "channel", "loginid", "shownupto"}));
    QCOMPARE(poll.field("username"), QStringLiteral("Ann"));
    QCOMPARE(poll.field("command"), QStringLiteral("CheckChat"));
    QCOMPARE(poll.field("channel"), QStringLiteral("Global"));
    QCOMPARE(poll.field("loginid"), QStringLiteral("42"));
    QCOMPARE(poll.header("user-agent"), QByteArray("Quorvel"));
    QVERIFY(f.LoggedIn);
}

void ChatPeerTest::typedLinesGoOutWithTheNextRequest_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Fields>("fields"); // of the next request after the line
    const auto poll = Fields{{"username", "Ann"}, {"command", "CheckChat"}, {"channel", "Global"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("message") << "hello all"
                             << Fields{{"username", "Ann"}, {"command", "Send!"}, {"channel", "Global"},
                                       {"chattext", "hello all"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("whisper") << "/w Bob hi there"
                             << Fields{{"username", "Ann"}, {"command", "Whisper"}, {"chattext", "hi there"},
                                       {"wshpto", "Bob"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("whisper, empty target") << "/w  x"
                                           << Fields{{"username", "Ann"}, {"command", "Whisper"},
                                                     {"chattext", "x"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("whisper without text") << "/w Bob" << poll;
    QTest::newRow("join") << "/join dev"
                          << Fields{{"username", "Ann"}, {"command", "Join!"}, {"channel", "dev"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("join, empty name") << "/join " << Fields{{"username", "Ann"}, {"command", "Join!"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("join, name with a blank") << "/join a b" << poll;
    QTest::newRow("join without blank") << "/joindev" << poll;
    QTest::newRow("leave") << "/leave dev"
                           << Fields{{"username", "Ann"}, {"command", "Leave!"}, {"channel", "dev"}, {"loginid", "42"}, {"shownupto", "0"}};
    QTest::newRow("join in capitals") << "/JOIN dev" << poll;
    QTest::newRow("unknown command") << "/dance" << poll;
}

void ChatPeerTest::typedLinesGoOutWithTheNextRequest()
{
    QFETCH(QString, line);
    TMainForm &f = startLoggedIn();
    TypeChatLine(f, line);
    QCOMPARE(f.Chat->ChatPanelTag(), 0);
    QCOMPARE(f.Chat->ChatHistory.entry(1), line); // every line enters the history
    const RecordedRequest request = nextChatRequest();
    QTEST(request.fields, "fields");
}

void ChatPeerTest::localCommandsActOnTheLinesDirectly()
{
    TMainForm &f = startLoggedIn();
    QSignalSpy written(f.Chat, &TChatPanel::consoleLineWritten);
    TypeChatLine(f, QStringLiteral("/ver"));
    TypeChatLine(f, QStringLiteral("/VER"));
    TypeChatLine(f, QStringLiteral("/?"));
    QCOMPARE(f.Chat->ChatAll->toPlainText(),
             QStringLiteral("Welcome Ann.\nType '/?' to display commands.\nQuorvel Version :  1.0.0.4\n"
                            "/ver                           -> Quorvel Version\n"
                            "/w User Message      -> Sends private message to User\n"
                            "/clear                        -> Clears chat window."));
    QVERIFY(written.isEmpty()); // added to the lines, not written through the console
    TypeChatLine(f, QStringLiteral("/clsx"));
    QCOMPARE(f.Chat->ChatAll->toPlainText(), QString());
    f.Chat->ConsoleWriteLine(QStringLiteral("again"));
    TypeChatLine(f, QStringLiteral("/clear"));
    QCOMPARE(f.Chat->ChatAll->toPlainText(), QString());
}

void ChatPeerTest::oneRequestAtATimeAndTypedLinesWaitInOrder()
{
    // Replies are handed out in arrival order: the join is answered at once, the first poll
    // only after a while (well inside the 2.1 s guard). Requests and lines land in one log, so
    // the order is checked, not the clock.
    m_env->peer.queueReply(ChatPath, ScriptedReply::Text(""));
    m_env->peer.queueReply(ChatPath, ScriptedReply::Late("[Global] slow", 800));
    TMainForm &f = startLoggedIn();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(ChatPath).size() >= 2, ReplyLimitMs);
    QCOMPARE(m_env->peer.requestsTo(ChatPath).at(1).field("command"), QStringLiteral("CheckChat"));
    QObject::connect(&m_env->peer, &ScriptedHttpsPeer::requestReceived, m_env->log.get(),
                     [this](const RecordedRequest &request) {
                         if (request.path == ChatPath)
                             m_env->log->events << QStringLiteral("request:") + request.field("command");
                     });
    // Three lines typed quickly while the slow poll is open: none replaces another.
    TypeChatLine(f, QStringLiteral("first"));
    TypeChatLine(f, QStringLiteral("/join Alpha"));
    TypeChatLine(f, QStringLiteral("/w Bob second"));
    const auto linesAndRequests = [this] {
        QStringList seen = m_env->log->events;
        seen.removeIf([](const QString &event) { return event.startsWith(QStringLiteral("sound:")); });
        return seen;
    };
    QTRY_VERIFY_WITH_TIMEOUT(linesAndRequests().size() >= 5, ReplyLimitMs);
    // Nothing went out while the slow poll was open; then the typed lines in order, one request
    // each, then polls again.
    QCOMPARE(linesAndRequests().mid(0, 5), QStringList({"line:[Global] slow", "request:Send!", "request:Join!",
                                                        "request:Whisper", "request:CheckChat"}));
    const QList<RecordedRequest> requests = m_env->peer.requestsTo(ChatPath);
    QCOMPARE(requests.at(2).fields, Fields({{"username", "Ann"}, {"command", "Send!"}, {"channel", "Global"},
                                            {"chattext", "first"}, {"loginid", "42"}, {"shownupto", "0"}}));
    QCOMPARE(requests.at(3).fields, Fields({{"username", "Ann"}, {"command", "Join!"}, {"channel", "Alpha"},
                                            {"loginid", "42"}, {"shownupto", "0"}}));
    QCOMPARE(requests.at(4).fields, Fields({{"username", "Ann"}, {"command", "Whisper"}, {"chattext", "second"},
                                            {"wshpto", "Bob"}, {"loginid", "42"}, {"shownupto", "0"}}));
}

void ChatPeerTest::timeOutReportsAndPollingGoesOn()
{
    TMainForm &f = startLoggedIn();
    m_env->peer.queueReply(ChatPath, ScriptedReply::NoReply());
    nextChatRequest();
    QCOMPARE(f.Session.chatGuard().interval(), 2100);
    QTRY_COMPARE_WITH_TIMEOUT(m_env->log->events, QStringList({"line:Can't reach the chat server !"}), ReplyLimitMs);
    QVERIFY(f.Chat->ChatPanel->isVisible());
    QCOMPARE(nextChatRequest().field("command"), QStringLiteral("CheckChat"));
}

QUORVEL_SESSION_TEST_MAIN(ChatPeerTest)
#include "ChatPeerTest.moc"
