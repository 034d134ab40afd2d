// Login, logout, keep-alive, links, advertisements and news of the real window against a
// scripted peer that forces each reply.
#include "tests/session_ui/SessionHarness.h"

#include "catalog/GameCatalog.h"
#include "catalog/ServiceConstants.h"
#include "session/LocalSettings.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/ScriptedHttpsPeer.h"
#include "widgets/ImageWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// The advertisement column holds the web view of the plugin, seen here as what it is.
QWebEngineView *AdsWebView(const TMainForm &form)
{
    return qobject_cast<QWebEngineView *>(form.Ads->ADSBrowser);
}
} // namespace

namespace {
// Logins and logoffs both go to this path and differ only in their "message" field, so request
// counts on it include both.
const QByteArray LoginPath = "/game/login.server.php";
const QByteArray StatusPath = "/game/check.server.php";
const QByteArray ChatPath = "/game/chat.php";
// The launcher under test carries version 1.0.0.4 (see CMakeLists.txt).
const QByteArray OnlineStatus = "ON!|OK|0003|005|1.0.0.4^1.1^2.2";
const QString Password = QStringLiteral("s3cret-Pw");

// Records the addresses the launcher hands to the user's browser.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // While registered, this object receives the https addresses passed to QDesktopServices, and
    // no browser opens. The registration is process-wide, so the destructor must take it back. The
    // slot is found by its name "open", which is why the class needs Q_OBJECT.
    BrowserRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~BrowserRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
} // namespace

// Each test gets a fresh peer, folder and launcher from init(). A test scripts the peer, calls
// start(), drives the form through its handlers or input events, and then checks the form, the
// event log and the requests the peer recorded.
class SessionPeerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statusReplies_data();
    void statusReplies();
    void versionListsFillTheCatalogAndSurviveATimeOut();
    void loginReplies_data();
    void loginReplies();
    void grantedLoginOpensTheSession();
    void passwordThatCannotBeKeptIsNotSaved();
    void grantedReplySplitsAtTheLastBar_data();
    void grantedReplySplitsAtTheLastBar();
    void loginTimeOutAddsALineQuietly();
    void enterAfterAnEnterLoginOpensTheChat();
    void logOutSendsTheLogoffOnce();
    void logOutWithSavedCredentialsStaysLoggedOut();
    void statusForcesALogOut_data();
    void statusForcesALogOut();
    void linksOpenTheServicePages();
    void advertisementsAndNewsRotate();
    void advertisementViewRefusesAnUnknownAuthority();

private:
    // Needs a started launcher and a status that turns "ONLINE"; returns once the form is logged
    // in.
    void logIn(const QByteArray &grantedReply = "LogIn Granted! Ann|42", const QString &password = Password);

    std::unique_ptr<PeerBackedLauncher> m_env;
};

// Prepares the peer but makes no window, so a test can still replace these replies before start()
// sends the first keep-alive.
void SessionPeerTest::init()
{
    m_env = std::make_unique<PeerBackedLauncher>();
    QVERIFY(m_env->peer.isListening());
    // setReply gives the standing answer for a path. The tests count on queueReply answers being
    // used up first, one per request and in order.
    m_env->peer.setReply(StatusPath, ScriptedReply::Text(OnlineStatus));
    // A granted login shows this page, so it needs an answer in every test that logs in.
    m_env->peer.setReply("/ads/ad1.html", ScriptedReply::Text("<html><body>ad one</body></html>"));
}

void SessionPeerTest::cleanup()
{
    // Members are destroyed in reverse order: the log and the launcher go before the peer they
    // talk to, and the scratch folder goes last.
    m_env.reset();
}

void SessionPeerTest::logIn(const QByteArray &grantedReply, const QString &password)
{
    TMainForm &f = m_env->launcher->form;
    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
    m_env->peer.queueReply(LoginPath, ScriptedReply::Text(grantedReply));
    f.Login->EMailEdit->setText(QStringLiteral("Ann@Example.ORG"));
    f.Login->PasswordEdit->setText(password);
    f.Login->OKBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(f.LoggedIn, ReplyLimitMs);
}

void SessionPeerTest::statusReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<bool>("updateShown");
    QTest::addColumn<int>("adCount");
    QTest::addColumn<int>("newsCount");
    QTest::addColumn<bool>("loginScreen");

    const QString notice = QStringLiteral("v1.0.0.4   Please update !     New  v");
    // Each reply follows "ON!|OK|0007|003|1.0.0.4": counts that are not numbers keep 7 and 3.
    QTest::newRow("online") << OnlineStatus << "ONLINE" << "#7cfc00" << "v1.0.0.4" << false << 3 << 5 << false;
    // The counts are taken over even when the state is offline: 7 and 3 become 2 and 4.
    QTest::newRow("offline") << QByteArray("OFF|OK|0002|004|1.0.0.4") << "OFFLINE" << "#ff6347" << "v1.0.0.4"
                             << false << 2 << 4 << false;
    QTest::newRow("newer launcher") << QByteArray("ON!|OK|0003|005|1.0.0.5") << "ONLINE" << "#7cfc00"
                                    << notice + "1.0.0.5" << true << 3 << 5 << false;
    // Nothing to update to: no Update button, no notice (the console says why).
    QTest::newRow("older launcher") << QByteArray("ON!|OK|0003|005|1.0.0.3") << "ONLINE" << "#7cfc00"
                                    << "v1.0.0.4" << false << 3 << 5 << false;
    // Text that is no status reply counts as unreachable: the word and colour change, the old
    // counts stay, and the login screen must show.
    QTest::newRow("error page") << QByteArray("<html>500 Internal Server Error</html>") << "Unavaiable"
                                << "#ff4500" << "v1.0.0.4" << false << 7 << 3 << true;
    // A reply cut off after the state still counts as online, yet it supplies no counts and must
    // leave the login screen showing.
    QTest::newRow("short online") << QByteArray("ON!|") << "ONLINE" << "#7cfc00" << "v1.0.0.4" << false << 7 << 3
                                  << true;
    // Both count fields are refused, "00x1" for its letter and " 05" for its leading blank, so 7
    // and 3 remain.
    QTest::newRow("counts not numbers") << QByteArray("ON!|OK|00x1| 05|1.0.0.4") << "ONLINE" << "#7cfc00"
                                        << "v1.0.0.4" << false << 7 << 3 << false;
    QTest::newRow("empty reply") << QByteArray() << "Unavaiable" << "#ff4500" << "v1.0.0.4" << false << 7 << 3
                                 << true;
}

void SessionPeerTest::statusReplies()
{
    QFETCH(QByteArray, reply);
    m_env->peer.queueReply(StatusPath, ScriptedReply::Text("ON!|OK|0007|003|1.0.0.4"));
    m_env->peer.setReply(StatusPath, ScriptedReply::Text(reply));
    TMainForm &f = m_env->start();
    QSignalSpy replies(&f.Session, &ServiceSession::statusReplyRead);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count() >= 2, ReplyLimitMs);

    // Before any login the keep-alive carries only the message and the login id "0".
    const RecordedRequest first = m_env->peer.requestsTo(StatusPath).first();
    QCOMPARE(first.fieldNames(), QStringList({"message", "loginid"}));
    QCOMPARE(first.field("message"), QStringLiteral("Keep Me Loged!"));
    QCOMPARE(first.field("loginid"), QStringLiteral("0"));
    QCOMPARE(first.header("user-agent"), QByteArray("Quorvel"));
    QCOMPARE(first.header("content-type"), QByteArray("application/x-www-form-urlencoded"));

    QTEST(f.Menu->LPText2->text(), "word");
    QFETCH(QString, colour);
    QVERIFY2(f.Menu->LPText2->styleSheet().contains(QStringLiteral("color: ") + colour), qPrintable(f.Menu->LPText2->styleSheet()));
    QTEST(QString::fromLatin1(f.SessionControl->VersionText), "versionText");
    QTEST(!f.StatusBar->BtnUpdate->isHidden(), "updateShown");
    QTEST(int(f.Status.AdCount), "adCount");
    QTEST(int(f.Status.NewsCount), "newsCount");
    QFETCH(bool, loginScreen);
    if (loginScreen)
        QCOMPARE(int(f.ScreenState), 0);
    const QString olderLine = QStringLiteral("The service announces an older launcher (v1.0.0.3): no update.");
    QCOMPARE(f.Chat->ChatAll->toPlainText().count(olderLine), QTest::currentDataTag() == QByteArray("older launcher") ? 1 : 0);
}

void SessionPeerTest::versionListsFillTheCatalogAndSurviveATimeOut()
{
    m_env->peer.queueReply(StatusPath, ScriptedReply::Text("ON!|OK|0003|005|1.0.0.4^A1^B1")); // three fields
    m_env->peer.queueReply(StatusPath, ScriptedReply::Text("ON!|OK|0003|005|1.0.0.4^A2^"));   // ends in "^"
    m_env->peer.setReply(StatusPath, ScriptedReply::NoReply());
    TMainForm &f = m_env->start();
    PerGame<QByteArray> &versions = f.Status.ServerVersion;
    versions.Fill("old"); // before any reply is read: they come through the event loop
    QSignalSpy replies(&f.Session, &ServiceSession::statusReplyRead);

    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, ReplyLimitMs);
    QCOMPARE(versions[GameAt(0)], QByteArray("A1"));
    QCOMPARE(versions[GameAt(1)], QByteArray("B1"));
    for (int row = 2; row < GameCount; ++row)
        QCOMPARE(versions[GameAt(row)], QByteArray("old"));
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 2, ReplyLimitMs);
    QCOMPARE(versions[GameAt(0)], QByteArray("A2"));
    QCOMPARE(versions[GameAt(1)], QByteArray(""));
    QCOMPARE(versions[GameAt(2)], QByteArray("old"));

    // No reply: unreachable, the versions of the last reply stay.
    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("Unavaiable"), ReplyLimitMs);
    QCOMPARE(f.Status.LatestLauncherVersion, QStringLiteral("Unknown"));
    QCOMPARE(versions[GameAt(0)], QByteArray("A2"));
    QVERIFY(f.Session.keepAliveReady());
    QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(StatusPath).size() >= 4, ReplyLimitMs); // still asking
}

// The "events" column leaves out the button's click sound. Refusals play the error sound, write a
// line and turn automatic login off; logoff answers and unrecognised texts leave it on.
void SessionPeerTest::loginReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("autoLogIn");

    const auto failure = [](const char *line) { return QStringList{"sound:SndError", QString("line:") + line}; };
    QTest::newRow("error") << QByteArray("Error!") << 200 << failure("LogIn failed!") << false;
    // "Error!" must be the whole reply: with more text behind it, it counts as unknown.
    // "LogOffOK!" in the next row is recognised by its beginning and may carry more.
    QTest::newRow("error and more") << QByteArray("Error! again") << 200 << QStringList() << true;
    QTest::newRow("logoff ok") << QByteArray("LogOffOK! bye") << 200 << QStringList{"line:LogOff successful."}
                               << true;
    QTest::newRow("logoff error") << QByteArray("ErrLogOff!") << 200 << QStringList{"line:Error Loging Off."}
                                  << true;
    QTest::newRow("disabled") << QByteArray("AccDisabled!") << 200 << failure("Your account is disabled!")
                              << false;
    QTest::newRow("wrong") << QByteArray("WrongUsrPass!") << 200 << failure("Wrong Username or Password!") << false;
    // The body decides, not the HTTP status: a 403 with this text gives the same result as a 200.
    QTest::newRow("wrong with 403") << QByteArray("WrongUsrPass!") << 403
                                    << failure("Wrong Username or Password!") << false;
    QTest::newRow("full") << QByteArray("MaxClientsReached!") << 200
                          << failure("Maximum clients online is reached! Please try again later.") << false;
    // Matching is case-sensitive, so this is an unknown reply and passes without sound or line.
    QTest::newRow("lower case") << QByteArray("wrongusrpass!") << 200 << QStringList() << true;
    QTest::newRow("unknown") << QByteArray("Maintenance") << 200 << QStringList() << true;
}

void SessionPeerTest::loginReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    TMainForm &f = m_env->start();
    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
    m_env->peer.queueReply(LoginPath, ScriptedReply::Text(reply, status));
    f.Login->EMailEdit->setText(QStringLiteral("Ann@Example.ORG"));
    f.Login->PasswordEdit->setText(Password);
    QSignalSpy replies(&f.Session, &ServiceSession::logInReplyRead);
    // Read right after the reply's handler: a later status reply may arm it again.
    bool autoLogInAfterReply = false;
    connect(&f.Session, &ServiceSession::logInReplyRead, this, [&] { autoLogInAfterReply = f.AutoLogIn; });
    m_env->log->clear();
    f.Login->OKBtnClick();
    QCOMPARE(m_env->log->events, QStringList{"sound:SndBtnClick"});
    QVERIFY(!f.Session.logInReady()); // one login in flight
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, ReplyLimitMs);

    const RecordedRequest request = m_env->peer.requestsTo(LoginPath).first();
    QCOMPARE(request.fieldNames(), QStringList({"message", "email", "password"}));
    QCOMPARE(request.field("message"), QStringLiteral("LogIn Request."));
    QCOMPARE(request.field("email"), QStringLiteral("ann@example.org"));
    QVERIFY(request.field("password") == Password); // compared without printing it

    QTEST(m_env->log->events.mid(1), "events");
    QTEST(autoLogInAfterReply, "autoLogIn");
    QVERIFY(!f.LoggedIn);
    QVERIFY(f.Session.logInReady());
    QCOMPARE(int(f.ScreenState), 0);
}

// The scrambled cell turns a blank into "~" and cannot hold characters beyond Latin-1: such a
// password is not saved, the login goes on and the console says why.
void SessionPeerTest::passwordThatCannotBeKeptIsNotSaved()
{
    TMainForm &f = m_env->start();
    f.Login->CheckBoxSave->setChecked(true);
    const QString password = QStringLiteral("p4ss word");
    logIn("LogIn Granted! Ann|42", password);

    QVERIFY(f.SessionPassword == password);
    QCOMPARE(f.Chat->ChatAll->toPlainText(), QStringLiteral("Welcome Ann.\nType '/?' to display commands.\n"
                                                      "Password not saved: it has characters the settings file "
                                                      "can't keep."));
    QVERIFY(!f.Login->CheckBoxSave->isChecked());
    const SavedCredentials saved = LocalSettings(ServiceConstants::ScrambleKey()).LoadSavedCredentials();
    QVERIFY(!saved.saved);
    QVERIFY(saved.password.isEmpty());
}

void SessionPeerTest::grantedLoginOpensTheSession()
{
    TMainForm &f = m_env->start();
    f.Login->CheckBoxSave->setChecked(true);
    QSignalSpy chatReplies(&f.Session, &ServiceSession::chatReplyRead);
    logIn("LogIn Granted! Ann|42");

    QCOMPARE(f.Chat->ChatAll->toPlainText(), QStringLiteral("Welcome Ann.\nType '/?' to display commands."));
    QCOMPARE(f.SessionEMail, QStringLiteral("ann@example.org"));
    QCOMPARE(f.StatusBar->EMailText->text(), QStringLiteral("ann@example.org"));
    QCOMPARE(f.UserName, QStringLiteral("Ann"));
    QCOMPARE(f.LoginId, QStringLiteral("42"));
    QVERIFY(f.SessionPassword == Password);
    QVERIFY(f.StatusBar->LogOutBtn->isVisible());
    QVERIFY(!f.Login->LogInForm->isVisible());
    QCOMPARE(int(f.ScreenState), 1);
    QVERIFY(f.Home->PanelHome->isVisible());
    QCOMPARE(f.Shop->ShopPage(), 1u);
    QCOMPARE(f.MyGames->MyGamesPage(), 1u);
    QCOMPARE(int(f.Ads->AdIndex), 1);
    QCOMPARE(int(f.Home->NewsIndex), 1);
    QVERIFY(f.Ads->ADSTimer.isActive());
    QVERIFY(f.Home->NewsTimer.isActive());

    // Saved with the box checked; the password never reaches the console.
    const SavedCredentials saved = LocalSettings(ServiceConstants::ScrambleKey()).LoadSavedCredentials();
    QVERIFY(saved.saved);
    QCOMPARE(saved.email, QStringLiteral("ann@example.org"));
    QVERIFY(saved.password == Password);
    QVERIFY(!f.Chat->ChatAll->toPlainText().contains(Password));

    // The first chat request joins "Global" and carries no empty field.
    QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo(ChatPath).isEmpty(), ReplyLimitMs);
    const RecordedRequest join = m_env->peer.requestsTo(ChatPath).first();
    QCOMPARE(join.fieldNames(), QStringList({"username", "command", "channel", "loginid", "shownupto"}));
    QCOMPARE(join.field("username"), QStringLiteral("Ann"));
    QCOMPARE(join.field("command"), QStringLiteral("Join!"));
    QCOMPARE(join.field("channel"), QStringLiteral("Global"));
    QCOMPARE(join.field("loginid"), QStringLiteral("42"));

    // The keep-alives now carry the session.
    const qsizetype before = m_env->peer.requestsTo(StatusPath).size();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(StatusPath).size() > before, ReplyLimitMs);
    const RecordedRequest keepAlive = m_env->peer.requestsTo(StatusPath).last();
    QCOMPARE(keepAlive.fieldNames(), QStringList({"message", "email", "loginid", "username"}));
    QCOMPARE(keepAlive.field("email"), QStringLiteral("ann@example.org"));
    QCOMPARE(keepAlive.field("loginid"), QStringLiteral("42"));
    QCOMPARE(keepAlive.field("username"), QStringLiteral("Ann"));

    // Advertisement page 1 in a private web view that takes no focus; the view trusts the
    // peer's authority like the launcher's own clients and fetches the page.
    QVERIFY(AdsWebView(f));
    QCOMPARE(AdsWebView(f)->url(), QUrl(m_env->peer.origin() + QStringLiteral("/ads/ad1.html")));
    QCOMPARE(AdsWebView(f)->focusPolicy(), Qt::NoFocus);
    QVERIFY(AdsWebView(f)->page()->profile()->isOffTheRecord());
    QCOMPARE(AdsWebView(f)->page()->profile()->httpCacheType(), QWebEngineProfile::NoCache);
    QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo("/ads/ad1.html").isEmpty(), 60000);
}

// "LogIn Granted!" takes 14 characters, the 15th is skipped whatever it is, and the name starts at
// the 16th. The last bar after that parts name and login id.
void SessionPeerTest::grantedReplySplitsAtTheLastBar_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QStringList>("keepAliveFields");
    const QStringList all{"message", "email", "loginid", "username"};
    // The rest is "Ann|x|42": a bar inside the name survives, because only the last one separates.
    QTest::newRow("two bars") << QByteArray("LogIn Granted! Ann|x|42") << "Ann|x" << "42" << all;
    // Without a bar the whole rest is the name. The login id is empty, and the keep-alive then
    // leaves out "loginid" instead of sending an empty field.
    QTest::newRow("no bar") << QByteArray("LogIn Granted! Solo") << "Solo" << ""
                            << QStringList{"message", "email", "username"};
    // The single byte E9 is not valid UTF-8 on its own; it has to be read as Latin-1 to give the
    // accented letter. The 15th character here is "#".
    QTest::newRow("latin-1 name") << QByteArray("LogIn Granted!#Ren\xE9|7") << QString::fromUtf8("Ren\u00e9") << "7"
                                  << all;
    // The first bar is the skipped 15th character, leaving "Bo|9", which splits into "Bo" and "9".
    QTest::newRow("bar at 15 is not a separator") << QByteArray("LogIn Granted!|Bo|9") << "Bo" << "9" << all;
}

void SessionPeerTest::grantedReplySplitsAtTheLastBar()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, userName);
    TMainForm &f = m_env->start();
    logIn(reply);
    QCOMPARE(f.UserName, userName);
    QTEST(f.LoginId, "loginId");
    // Takes the last two console lines, so anything written before the welcome does not matter.
    QCOMPARE(m_env->log->lines().mid(m_env->log->lines().size() - 2),
             QStringList({"Welcome " + userName + ".", "Type '/?' to display commands."}));
    const qsizetype before = m_env->peer.requestsTo(StatusPath).size();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(StatusPath).size() > before, ReplyLimitMs);
    QTEST(m_env->peer.requestsTo(StatusPath).last().fieldNames(), "keepAliveFields");
}

void SessionPeerTest::loginTimeOutAddsALineQuietly()
{
    TMainForm &f = m_env->start();
    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
    m_env->peer.setReply(LoginPath, ScriptedReply::NoReply());
    f.Login->EMailEdit->setText(QStringLiteral("ann@example.org"));
    f.Login->PasswordEdit->setText(Password);
    f.Login->OKBtnClick();
    QCOMPARE(f.Session.logInGuard().interval(), 3100);
    QVERIFY(f.Session.logInGuard().isActive());
    m_env->log->clear();
    QTRY_VERIFY_WITH_TIMEOUT(f.Session.logInReady(), ReplyLimitMs);
    QCOMPARE(f.Chat->ChatAll->toPlainText(), QStringLiteral("LogIn server time out!"));
    QVERIFY(m_env->log->events.isEmpty()); // no sound, and not written through the console
    QVERIFY(!f.Chat->ChatPanel->isVisible());
    QVERIFY(f.AutoLogIn);
    QVERIFY(!f.LoggedIn);
}

// The player logs in with Enter and presses Enter again to chat: the focus the login box gives
// up must not land on Log Out, where that Enter would end the new session.
void SessionPeerTest::enterAfterAnEnterLoginOpensTheChat()
{
    TMainForm &f = m_env->start();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
    m_env->peer.queueReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|42"));
    f.Login->EMailEdit->setText(QStringLiteral("ann@example.org"));
    f.Login->PasswordEdit->setText(Password);
    f.Login->PasswordEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Login->PasswordEdit, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(f.LoggedIn && f.StatusBar->LogOutBtn->isVisible(), ReplyLimitMs);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY2(!qobject_cast<QAbstractButton *>(focused) && focused->focusPolicy() != Qt::TabFocus,
             qPrintable(focused->objectName()));
    QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(f.Chat->ChatPanelTag(), 1);
    QVERIFY(f.LoggedIn);
    QCOMPARE(m_env->peer.requestsTo(LoginPath).size(), 1); // no logoff
}

void SessionPeerTest::logOutSendsTheLogoffOnce()
{
    TMainForm &f = m_env->start();
    logIn();
    QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo(ChatPath).isEmpty(), ReplyLimitMs);
    m_env->peer.queueReply(LoginPath, ScriptedReply::Late("LogOffOK!", 300));
    m_env->log->clear();
    QTest::mouseClick(f.StatusBar->LogOutBtn, Qt::LeftButton);
    QCOMPARE(m_env->log->events.mid(0, 2), QStringList({"sound:SndBtnClick", "line:Bye bye Ann..."}));
    QVERIFY(!f.LoggedIn);
    QVERIFY(!f.AutoLogIn);
    QVERIFY(!f.Session.chatReady());
    QCOMPARE(int(f.ScreenState), 0);
    QVERIFY(f.Login->LogInForm->isVisible());
    // A second logout while the logoff waits for its reply sends nothing.
    f.Session.sendLogoff();
    QTRY_COMPARE_WITH_TIMEOUT(m_env->log->lines().last(), QStringLiteral("LogOff successful."), ReplyLimitMs);
    const QList<RecordedRequest> logins = m_env->peer.requestsTo(LoginPath);
    QCOMPARE(logins.size(), 2);
    QCOMPARE(logins[1].fieldNames(), QStringList({"message", "email", "loginid"}));
    QCOMPARE(logins[1].field("message"), QStringLiteral("LogOFF!"));
    QCOMPARE(logins[1].field("email"), QStringLiteral("ann@example.org"));
    QCOMPARE(logins[1].field("loginid"), QStringLiteral("42"));

    // No chat after the logout.
    const qsizetype chats = m_env->peer.requestsTo(ChatPath).size();
    QTest::qWait(1500);
    QCOMPARE(m_env->peer.requestsTo(ChatPath).size(), chats);
}

void SessionPeerTest::logOutWithSavedCredentialsStaysLoggedOut()
{
    TMainForm &f = m_env->start();
    logIn();
    f.Login->CredentialsSaved = true; // as after a login with "save" ticked
    m_env->peer.queueReply(LoginPath, ScriptedReply::Text("LogOffOK!"));
    QTest::mouseClick(f.StatusBar->LogOutBtn, Qt::LeftButton);
    QVERIFY(!f.LoggedIn);
    QTRY_COMPARE_WITH_TIMEOUT(m_env->peer.requestsTo(LoginPath).last().field("message"), QStringLiteral("LogOFF!"),
                              ReplyLimitMs);
    // Status replies with the newest version come and go: no login goes out by itself.
    const qsizetype logins = m_env->peer.requestsTo(LoginPath).size();
    const qsizetype statuses = m_env->peer.requestsTo(StatusPath).size();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->peer.requestsTo(StatusPath).size() >= statuses + 3, ReplyLimitMs);
    QTest::qWait(1000); // the automatic login's slot comes every 500 ms
    QVERIFY(!f.LoggedIn);
    QCOMPARE(m_env->peer.requestsTo(LoginPath).size(), logins);

    // A login by hand lifts the hold: its session may log in by itself again later.
    logIn();
    QVERIFY(!f.AutoLogInHeldByLogOut);
    QVERIFY(f.AutoLogIn);
}

// Four status replies that must each end a running session: an explicit "LO" order, an offline
// state, a newer launcher version, and text that is no status reply.
void SessionPeerTest::statusForcesALogOut_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("updateShown");
    QTest::addColumn<QString>("okAnswer"); // what "Log In" says afterwards
    QTest::newRow("asked to log out") << QByteArray("ON!|LO|0003|005|1.0.0.4") << "ONLINE" << false
                                      << "Please enter your E-mail and Password to Log In !";
    QTest::newRow("offline") << QByteArray("OFF|OK|0003|005|1.0.0.4") << "OFFLINE" << false << "Server Is OFFLINE !";
    QTest::newRow("new launcher") << QByteArray("ON!|OK|0003|005|1.0.0.5") << "ONLINE" << true
                                  << "You need to Update Quorvel !";
    QTest::newRow("error page") << QByteArray("Bad Gateway") << "Unavaiable" << false << "Server Is OFFLINE !";
}

void SessionPeerTest::statusForcesALogOut()
{
    QFETCH(QByteArray, reply);
    TMainForm &f = m_env->start();
    logIn();
    f.Details->JobActive = true; // a download runs: the forced logout cancels it
    f.Details->DownloadIdle = false;
    m_env->peer.setReply(StatusPath, ScriptedReply::Text(reply));
    m_env->log->clear();
    QTRY_VERIFY_WITH_TIMEOUT(!f.LoggedIn, ReplyLimitMs);
    QVERIFY(!f.Details->JobActive);
    QVERIFY(f.Details->DownloadIdle);
    QSignalSpy replies(&f.Session, &ServiceSession::statusReplyRead);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count() >= 1, ReplyLimitMs); // the same reply again, logged out
    QCOMPARE(m_env->log->lines().count(QStringLiteral("Bye bye Ann...")), 1);
    QTEST(f.Menu->LPText2->text(), "word");
    QTEST(!f.StatusBar->BtnUpdate->isHidden(), "updateShown");
    QVERIFY(!f.StatusBar->LogOutBtn->isVisible());
    QVERIFY(f.StatusBar->EMailText->text().isEmpty());
    QCOMPARE(int(f.ScreenState), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_env->peer.requestsTo(LoginPath).size(), 2, ReplyLimitMs);
    QCOMPARE(m_env->peer.requestsTo(LoginPath).last().field("message"), QStringLiteral("LogOFF!"));

    f.Login->PasswordEdit->clear();
    f.Login->OKBtnClick();
    QTEST(m_env->log->lines().last(), "okAnswer");
}

void SessionPeerTest::linksOpenTheServicePages()
{
    BrowserRecorder browser;
    TMainForm &f = m_env->start();
    const QString origin = m_env->peer.origin();
    f.Login->BtnForgotPassClick();
    f.Login->BtnRegisterClick();
    f.Social->WebQuorvelClick();
    emit f.Social->QRCode->clicked();
    f.Menu->BtnDonateClick();
    m_env->log->clear();
    f.Social->BtnInviteClick();
    QCOMPARE(m_env->log->events, QStringList({"sound:SndBtnClick", "sound:SndError", "line:You must Log In first!"}));
    QCOMPARE(browser.opened, QList<QUrl>({QUrl(origin + "/index.php?id=forgot-password"),
                                          QUrl(origin + "/index.php?id=register"), QUrl(origin), QUrl(origin),
                                          QUrl(origin + "/index.php?id=donate")}));

    QTRY_COMPARE_WITH_TIMEOUT(f.Menu->LPText2->text(), QStringLiteral("ONLINE"), ReplyLimitMs);
    m_env->peer.queueReply(LoginPath, ScriptedReply::Text("LogIn Granted! Ann|42"));
    f.Login->EMailEdit->setText(QStringLiteral("Ann+Games@Example.ORG"));
    f.Login->PasswordEdit->setText(Password);
    f.Login->OKBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(f.LoggedIn, ReplyLimitMs);
    f.Social->BtnInviteClick();
    QCOMPARE(browser.opened.last().toEncoded(),
             (origin + "/index.php?id=invite-a-friend&user_email=ann%2Bgames%40example.org").toUtf8());
}

void SessionPeerTest::advertisementsAndNewsRotate()
{
    m_env->peer.setReply(StatusPath, ScriptedReply::Text("ON!|OK|0003|007|1.0.0.4"));
    TMainForm &f = m_env->start();
    logIn();
    QCOMPARE(f.Ads->ADSTimer.interval(), 10000);
    QCOMPARE(f.Home->NewsTimer.interval(), 5000);
    const QString ads = m_env->peer.origin() + QStringLiteral("/ads/ad");
    QStringList shown;
    for (int step = 0; step < 4; ++step) {
        f.Ads->ADSTimerTimer();
        shown << AdsWebView(f)->url().toString().mid(ads.size());
    }
    QCOMPARE(shown, QStringList({"2.html", "3.html", "1.html", "2.html"}));

    // News 2 to 5 are pictures of the pack; 6 and 7 are not and keep picture 5.
    QList<QImage> pictures;
    QList<int> indexes;
    for (int step = 0; step < 7; ++step) {
        f.Home->NewsTimerTimer();
        indexes << f.Home->NewsIndex;
        pictures << f.Home->News->grab().toImage();
    }
    QCOMPARE(indexes, QList<int>({2, 3, 4, 5, 6, 7, 1}));
    QVERIFY(pictures[2] != pictures[3]);
    QVERIFY(pictures[3] == pictures[4]);
    QVERIFY(pictures[3] == pictures[5]);
    QVERIFY(pictures[6] != pictures[5]);

    f.Menu->BtnMyGamesClick(); // the advertisements go on, the news stop
    QVERIFY(f.Ads->ADSTimer.isActive());
    QVERIFY(!f.Home->NewsTimer.isActive());
}

void SessionPeerTest::advertisementViewRefusesAnUnknownAuthority()
{
    TMainForm &f = m_env->start();
    logIn();
    QTRY_VERIFY_WITH_TIMEOUT(!m_env->peer.requestsTo("/ads/ad1.html").isEmpty(), 60000);

    // A second peer whose authority the program does not trust.
    ScriptedHttpsPeer stranger;
    stranger.setReply("/ads/ad2.html", ScriptedReply::Text("<html>stranger</html>"));
    QSignalSpy loads(AdsWebView(f), &QWebEngineView::loadFinished);
    qputenv("QUORVEL_SERVICE_ORIGIN", stranger.origin().toUtf8());
    f.Ads->ADSTimerTimer();
    QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 60000);
    QCOMPARE(loads.last().first().toBool(), false);
    QVERIFY(stranger.requestsTo("/ads/ad2.html").isEmpty());
}

// Supplies main(). The moc output is included after it because this source file itself declares
// classes with Q_OBJECT.
QUORVEL_SESSION_TEST_MAIN(SessionPeerTest)
#include "SessionPeerTest.moc"
