// The real window against a real quorvel-service on loopback, as the main command runs them:
// saved credentials log in by themselves, and another player's chat line and whisper arrive.
#include "tests/session_ui/SessionHarness.h"

#include "catalog/GameCatalog.h"
#include "catalog/ServiceConstants.h"
#include "chat/ChatRequestState.h"
#include "platform/FormPostClient.h"
#include "session/LocalSettings.h"
#include "session/LoginReply.h"
#include "session/LoginRequest.h"
#include "session/ReplyText.h"
#include "tests/support/ServiceProcess.h"
#include "widgets/ImageWidgets.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
// Another player, scripted: posts through the launcher's own client class.
class ScriptedPlayer {
public:
    // The origin is stored as text and each path is appended to it unchanged, so paths must begin
    // with a slash.
    explicit ScriptedPlayer(const QString &origin) : m_origin(origin) {}

    QByteArray post(const char *path, const FormFields &fields)
    {
        QByteArray body;
        QSignalSpy done(&m_client, &FormPostClient::requestCompleted);
        const quint64 id = m_client.post(QUrl(m_origin + QLatin1String(path)), fields);
        if (!done.wait(ReplyLimitMs) || done.first().first().toULongLong() != id)
            return {};
        return done.first().at(1).toByteArray();
    }
    bool logIn(const QString &email, const QString &password)
    {
        const LoginReply reply =
            ParseLoginReply(ReadReplyText(post("/game/login.server.php", LoginRequestFields(email, password))));
        m_chat.UserName = reply.userName;
        m_chat.LoginId = reply.loginId;
        return reply.kind == LoginReplyKind::Granted;
    }
    QString chat(const QString &command, const QString &channel, const QString &text, const QString &to = {})
    {
        // Like the launcher: each request says what was shown, and each reply shows what was not.
        m_requests.ChatCommand = command;
        m_requests.ChatChannel = channel;
        m_requests.ChatText = text;
        m_requests.WhisperTarget = to;
        return m_requests.readReply(
                             post("/game/chat.php", ChatRequestFields(m_requests, m_chat.UserName, m_chat.LoginId)))
            .text;
    }

private:
    QString m_origin;
    FormPostClient m_client{10000};
    ChatRequestState m_requests;
    struct {
        QString UserName, LoginId;
    } m_chat;
};
} // namespace

class ServiceEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void savedCredentialsLogInAndTheChatArrives();
};

void ServiceEndToEndTest::savedCredentialsLogInAndTheChatArrives()
{
    ScratchFolder folder;
    ServiceProcess service;
    QVERIFY2(service.ready(), qPrintable(service.lastError()));
    QVERIFY(service.addUser(QStringLiteral("alice@example.com"), QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QVERIFY(service.addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("bob-pw")));
    QCOMPARE(service.command({QStringLiteral("set-launcher-version"), QStringLiteral("1.0.0.4")}), 0);
    QVERIFY2(service.start(), qPrintable(service.lastError()));
    PointLauncherAt(service.origin(), service.authorityFile());

    LocalSettings(ServiceConstants::ScrambleKey())
        .SaveCredentials(QStringLiteral("alice@example.com"), QStringLiteral("alice-pw"), true);
    LauncherWindow launcher;
    TMainForm &f = launcher.form;
    EventLog log(f);

    // The first "ON" status, then the automatic login's click.
    QElapsedTimer sinceOnline;
    qint64 loginClickAfterMs = -1;
    connect(&f.Session, &ServiceSession::statusReplyRead, this, [&] {
        if (!sinceOnline.isValid() && f.Status.ServerState == QLatin1String("ON"))
            sinceOnline.start();
    });
    connect(&f.Assets, &TAssets::soundPlayed, this, [&](const QString &item) {
        if (sinceOnline.isValid() && loginClickAfterMs < 0 && item == QLatin1String("SndBtnClick"))
            loginClickAfterMs = sinceOnline.elapsed();
    });
    QTRY_VERIFY_WITH_TIMEOUT(f.LoggedIn, ReplyLimitMs);
    QVERIFY2(loginClickAfterMs >= 0 && loginClickAfterMs < 1000, qPrintable(QString::number(loginClickAfterMs)));
    QCOMPARE(f.UserName, QStringLiteral("alice"));
    QCOMPARE(f.Menu->LPText2->text(), QStringLiteral("ONLINE"));
    QCOMPARE(int(f.ScreenState), 1);
    QCOMPARE(log.lines().mid(0, 2), QStringList({"Welcome alice.", "Type '/?' to display commands."}));

    // Bob, another player, says something to everyone and whispers to alice.
    ScriptedPlayer bob(service.origin());
    QVERIFY(bob.logIn(QStringLiteral("bob@example.com"), QStringLiteral("bob-pw")));
    QCOMPARE(bob.chat(QStringLiteral("Send!"), QStringLiteral("Global"), QStringLiteral("hello from bob")),
             QStringLiteral("[Global] bob: hello from bob"));
    // One poll reply plays one sound: the whisper waits until the line to everyone was read.
    QTRY_VERIFY_WITH_TIMEOUT(f.Chat->ChatAll->toPlainText().contains(QStringLiteral("[Global] bob: hello from bob")),
                             ReplyLimitMs);
    QVERIFY(log.events.contains(QStringLiteral("sound:SndMessage")));
    QCOMPARE(bob.chat(QStringLiteral("Whisper"), QString(), QStringLiteral("psst"), QStringLiteral("alice")),
             QStringLiteral("[w] to alice: psst"));
    QTRY_VERIFY_WITH_TIMEOUT(f.Chat->ChatAll->toPlainText().contains(QStringLiteral("[w] bob: psst")), ReplyLimitMs);
    QVERIFY(log.events.contains(QStringLiteral("sound:SndMessageWhisper")));

    // Alice answers through the chat input; bob's poll reads it.
    TypeChatLine(f, QStringLiteral("hi bob"));
    QTRY_VERIFY_WITH_TIMEOUT(f.Chat->ChatAll->toPlainText().contains(QStringLiteral("[Global] alice: hi bob")), ReplyLimitMs);
    QCOMPARE(bob.chat(QStringLiteral("CheckChat"), QStringLiteral("Global"), QString()),
             QStringLiteral("[Global] alice: hi bob"));

    // The log-out button ends the session at the service too.
    QTest::mouseClick(f.StatusBar->LogOutBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(log.lines().last(), QStringLiteral("LogOff successful."), ReplyLimitMs);
    QVERIFY(!f.Chat->ChatAll->toPlainText().contains(QStringLiteral("alice-pw")));
}

QUORVEL_SESSION_TEST_MAIN(ServiceEndToEndTest)
#include "ServiceEndToEndTest.moc"
