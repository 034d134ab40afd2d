// The window's automatic login when the saved password is in the desktop's keyring (a real
// gnome-keyring on a private session bus): the login waits for the keyring's answer and
// carries its password; a password the keyring cannot give leaves the login to the player.
#include "tests/session_ui/SessionHarness.h"

#include "session/GridFile.h"
#include "session/SessionTexts.h"
#include "support/KeyringSavedLogin.h"
#include "support/PrivateSessionBus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QByteArray LoginPath = "/game/login.server.php";
const QByteArray StatusPath = "/game/check.server.php";
// The launcher under test carries version 1.0.0.4 (see CMakeLists.txt).
const QByteArray OnlineStatus = "ON!|OK|0003|005|1.0.0.4^1.1^2.2";
const QString Email = QStringLiteral("ann@example.org");
// More than the automatic login's polling (every 0.5 s) needs to try several times.
constexpr int SeveralPollsMs = 2000;
} // namespace

class KeyringLoginTest : public QObject {
    Q_OBJECT
public:
    PrivateSessionBus *Bus = nullptr;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void automaticLoginWaitsForTheKeyringPassword();
    void unreadablePasswordLeavesTheLoginToThePlayer();

private:
    std::unique_ptr<PeerBackedLauncher> m_env;
};

void KeyringLoginTest::initTestCase()
{
    QVERIFY2(Bus->waitUntilReady(), qPrintable(Bus->problem()));
}

void KeyringLoginTest::init()
{
    m_env = std::make_unique<PeerBackedLauncher>();
    QVERIFY(m_env->peer.isListening());
    m_env->peer.setReply(StatusPath, ScriptedReply::Text(OnlineStatus));
    // A refused login ends the automatic login: one request to look at, no session to open.
    m_env->peer.setReply(LoginPath, ScriptedReply::Text("WrongUsrPass!"));
}

void KeyringLoginTest::cleanup()
{
    m_env.reset();
    Bus->pauseKeyring(false);
}

void KeyringLoginTest::automaticLoginWaitsForTheKeyringPassword()
{
    const QString password = QStringLiteral("pässwörd € 7");
    QVERIFY(Bus->storeKeyringPassword(Email, password));
    QVERIFY(WriteKeyringSavedLogin(Email));

    // The keyring holds its answer back while the service is online and the window polls.
    Bus->pauseKeyring(true);
    TMainForm &f = m_env->start();
    QCOMPARE(f.Login->EMailEdit->text(), Email);
    QVERIFY(f.Login->CheckBoxSave->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(f.Status.ServerState, QStringLiteral("ON"), ReplyLimitMs);
    QTest::qWait(SeveralPollsMs);
    QVERIFY(m_env->peer.requestsTo(LoginPath).isEmpty());
    QVERIFY(f.AutoLogIn);
    // Nor was a login tried and refused for its empty password ("Please enter your E-mail and
    // Password to Log In !").
    QVERIFY2(m_env->log->lines().filter(QStringLiteral("Password")).isEmpty(), qPrintable(m_env->log->lines().join('|')));

    // Saving now (as an exit would) leaves the saved password alone: the box is still empty.
    QVERIFY(f.Login->SaveCredentials());

    // The answer fills the password box, and the automatic login goes with it.
    Bus->pauseKeyring(false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo(LoginPath).isEmpty(), ReplyLimitMs);
    const RecordedRequest login = m_env->peer.requestsTo(LoginPath).first();
    QCOMPARE(login.field(QStringLiteral("email")), Email);
    QVERIFY(login.field(QStringLiteral("password")) == password);
    QVERIFY(f.Login->PasswordEdit->text() == password);
    QVERIFY(!f.Chat->ChatAll->toPlainText().contains(password));
    QTRY_VERIFY_WITH_TIMEOUT(!f.Credentials.busy(), ReplyLimitMs);
    QVERIFY(Bus->keyringPassword(Email) == password);
}

void KeyringLoginTest::unreadablePasswordLeavesTheLoginToThePlayer()
{
    // Saved with a keyring, but the keyring has no entry for this e-mail.
    const QString unknown = QStringLiteral("nobody@example.org");
    bool found = true;
    Bus->keyringPassword(unknown, &found);
    QVERIFY(!found);
    QVERIFY(WriteKeyringSavedLogin(unknown));

    TMainForm &f = m_env->start();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Login->CheckBoxSave->isChecked(), ReplyLimitMs);
    QVERIFY(!f.Login->CredentialsSaved);
    QCOMPARE(f.Login->EMailEdit->text(), unknown);
    QVERIFY(f.Login->PasswordEdit->text().isEmpty());
    QVERIFY(f.Chat->ChatAll->toPlainText().contains(SavedPasswordUnreadableText));

    QTRY_COMPARE_WITH_TIMEOUT(f.Status.ServerState, QStringLiteral("ON"), ReplyLimitMs);
    QTest::qWait(SeveralPollsMs);
    QVERIFY(m_env->peer.requestsTo(LoginPath).isEmpty());
    QVERIFY(f.AutoLogIn); // the player's own "Log In" still logs in
}

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The bus and its keyring, in place before anything connects to a session bus.
    PrivateSessionBus bus(PrivateSessionBus::Keyring::Unlocked);
    // The gnome-keyring-daemon's answers are awaited once the application exists.
    bus.use();
    int status = 0;
    {
        QApplication app(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        KeyringLoginTest test;
        test.Bus = &bus;
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "KeyringLoginTest.moc"
