// The chat panel and the login box on a bare widget, with a host that records its sounds: the
// views need no main window, and the login box reaches the console only through its signals.
#include "catalog/ServiceConstants.h"
#include "chat/ChatReply.h"
#include "chat/ui/ChatPanel.h"
#include "session/CredentialStore.h"
#include "session/LocalSettings.h"
#include "session/LoginRequest.h"
#include "session/ServiceSession.h"
#include "session/ui/LoginBox.h"
#include "tests/views/RecordingViewHost.h"
#include "widgets/ImageWidgets.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// The two views as the window holds them: the login box's console signals go to the chat panel.
struct Views {
    QWidget window;
    RecordingHost host;
    SessionState state;
    ServiceSession session{state};
    LocalSettings settings{ServiceConstants::ScrambleKey()};
    CredentialStore credentials{settings};
    TLoginBox login{&window, host, session, credentials};
    TChatPanel chat{&window, host, session, state};
    Views()
    {
        window.resize(1366, 768);
        QObject::connect(&login, &TLoginBox::writeConsoleLine, &chat,
                         qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
        QObject::connect(&login, &TLoginBox::addConsoleLine, &chat, &TChatPanel::ConsoleAddLine);
        QObject::connect(&login, &TLoginBox::clearConsole, &chat, &TChatPanel::ConsoleClear);
        session.setLauncherVersion(QStringLiteral("1.0.0.4"));
        state.Status.LatestLauncherVersion = QStringLiteral("1.0.0.4");
    }
};
} // namespace

class ViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void refusedLoginIsOneConsoleLineWithTheErrorSound_data();
    void refusedLoginIsOneConsoleLineWithTheErrorSound();
    void chatRepliesPlayTheirSoundAndPopThePanelUp();
    void savedLoginFillsTheNextBox();

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

void ViewsTest::init()
{
    // The settings files are written in the current directory.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir::setCurrent(m_home->path()));
}

void ViewsTest::refusedLoginIsOneConsoleLineWithTheErrorSound_data()
{
    QTest::addColumn<QString>("serverState");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusal");
    QTest::newRow("service off") << "OFF" << "ann@example.org" << "pw" << int(LoginRefusal::ServerOffline);
    QTest::newRow("no password") << "ON" << "ann@example.org" << "" << int(LoginRefusal::MissingCredentials);
    QTest::newRow("no e-mail") << "ON" << "" << "pw" << int(LoginRefusal::MissingCredentials);
}

void ViewsTest::refusedLoginIsOneConsoleLineWithTheErrorSound()
{
    QFETCH(QString, serverState);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(int, refusal);
    Views v;
    v.state.Status.ServerState = serverState;
    v.chat.ConsoleAddLine(QStringLiteral("earlier line"));
    v.login.EMailEdit->setText(email);
    v.login.PasswordEdit->setText(password);
    QSignalSpy cleared(&v.login, &TLoginBox::clearConsole);

    v.login.OKBtnClick();
    QCOMPARE(v.host.sounds, QStringList({QStringLiteral("click"), QStringLiteral("error")}));
    QCOMPARE(cleared.size(), 0); // a refusal keeps what the console showed
    QCOMPARE(v.chat.ChatAll->toPlainText(),
             QStringLiteral("earlier line\n") + LoginRefusalText(LoginRefusal(refusal)));
    QVERIFY(v.chat.ChatPanel->isVisibleTo(&v.window));
    QCOMPARE(v.login.EMailEdit->text(), email);
}

void ViewsTest::chatRepliesPlayTheirSoundAndPopThePanelUp()
{
    Views v;
    QSignalSpy written(&v.chat, &TChatPanel::consoleLineWritten);
    QVERIFY(!v.chat.ChatPanel->isVisibleTo(&v.window));
    emit v.session.chatReplyRead(ReadChatReply("[w] bob: psst"));
    emit v.session.chatReplyRead(ReadChatReply("[Global] bob: hi"));
    emit v.session.chatTimedOut(QString(ChatServerUnreachableText));
    QCOMPARE(v.host.sounds, QStringList({QStringLiteral("whisper"), QStringLiteral("message")})); // none for the time-out
    QCOMPARE(written.size(), 3);
    QVERIFY(v.chat.ChatPanel->isVisibleTo(&v.window));
    // The panel lies along the bottom of the window it was given.
    QVERIFY(v.chat.ChatPanel->geometry().bottom() < v.window.height());
    QVERIFY(v.chat.ChatPanel->geometry().top() > v.window.height() / 2);
}

void ViewsTest::savedLoginFillsTheNextBox()
{
    {
        Views first;
        first.login.EMailEdit->setText(QStringLiteral("ann@example.org"));
        first.login.PasswordEdit->setText(QStringLiteral("Secret7"));
        first.login.CheckBoxSave->setChecked(true);
        QVERIFY(first.login.SaveCredentials());
        QTRY_VERIFY(!first.credentials.busy());
    }
    Views next;
    next.login.LoadSavedCredentials();
    QTRY_VERIFY(!next.login.SavedPasswordPending);
    QCOMPARE(next.login.EMailEdit->text(), QStringLiteral("ann@example.org"));
    QCOMPARE(next.login.PasswordEdit->text(), QStringLiteral("Secret7"));
    QVERIFY(next.login.CheckBoxSave->isChecked());
    QVERIFY(next.login.SavedLoginReady());
}

QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
