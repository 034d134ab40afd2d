// The real program under a real window manager (openbox on an Xvfb of the test's own),
// logged in to the scripted HTTPS peer, driven with xdotool as a player would: a drag on the
// status bar moves the window, the minimise button iconifies it, a second start brings it
// back to the front, and the window manager's Alt+F4 ends it through the normal exit.
#include "catalog/GameCatalog.h"
#include "catalog/ServiceConstants.h"
#include "session/LocalSettings.h"
#include "support/DesktopTools.h"
#include "support/PrivateXvfb.h"
#include "support/ScriptedHttpsPeer.h"
#include "window/WindowLayout.h"

#include "BuildConfig.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// Only what the test needs of a window manager: Alt+F4 closes the active window.
const char OpenboxConfig[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
    "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
    "  <desktops><number>1</number></desktops>\n"
    "  <keyboard><keybind key=\"A-F4\"><action name=\"Close\"/></keybind></keyboard>\n"
    "</openbox_config>\n";
int LogoffsIn(const QList<RecordedRequest> &requests)
{
    int count = 0;
    for (const RecordedRequest &request : requests)
        count += request.field(QStringLiteral("message")) == QLatin1String("LogOFF!");
    return count;
}
} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
private slots:
    void dragMinimiseRaiseAndAltF4UnderAWindowManager();
    void aStartWhileTheLauncherEndsOpensANewWindow();
};

void WindowManagerTest::dragMinimiseRaiseAndAltF4UnderAWindowManager()
{
    const QString missing = MissingProgram({QStringLiteral("openbox"), QStringLiteral("xdotool"), QStringLiteral("xprop")});
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    PrivateXvfb xvfb;
    const QString problem = xvfb.start(QStringLiteral("1920x1080x24"));
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(MakePrivateFolder(folder.filePath(QStringLiteral("runtime"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("launcher"))));
    const QString launcherFolder = folder.filePath(QStringLiteral("launcher"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), folder.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (::geteuid() == 0) // the advertisement's web engine cannot sandbox itself as root
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    QFile config(folder.filePath(QStringLiteral("rc.xml")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(OpenboxConfig);
    config.close();
    TestProgram windowManager;
    QVERIFY(windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--config-file"), config.fileName()}, env));
    QTRY_VERIFY_WITH_TIMEOUT(RunTool(env, QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                 .contains(QLatin1String("window id")),
                             30000);

    // The service: online with this launcher's version, a granted login, then the logoff.
    ScriptedHttpsPeer peer;
    QVERIFY(peer.isListening());
    const QByteArray version = BuildConfig::ProjectVersion;
    peer.setReply("/game/check.server.php", ScriptedReply::Text("ON!|OK|0001|001|" + version));
    peer.queueReply("/game/login.server.php", ScriptedReply::Text("LogIn Granted! Ann|42"));
    peer.setReply("/game/login.server.php", ScriptedReply::Text("LogOffOK! bye"));
    peer.setReply("/game/chat.php", ScriptedReply::Text(""));
    env.insert(QStringLiteral("QUORVEL_SERVICE_ORIGIN"), peer.origin());
    env.insert(QStringLiteral("QUORVEL_CA_FILE"), peer.authorityFile());

    // Saved credentials: the launcher logs in by itself once the service is online.
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(launcherFolder);
        LocalSettings settings(ServiceConstants::ScrambleKey());
        settings.SaveCredentials(QStringLiteral("ann@example.com"), QStringLiteral("OpenSesame7"), true);
        QDir::setCurrent(previous);
    }

    TestProgram launcher;
    QVERIFY(launcher.start(LauncherProgram(), {}, env, launcherFolder));

    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = FindWindow(env, QStringLiteral("^Quorvel   v"))).isEmpty(), 60000);
    // Centred, at nine tenths of the screen, under the window manager too.
    QTRY_COMPARE_WITH_TIMEOUT(WindowGeometry(env, window), QRect(96, 54, 1728, 972), 10000);
    // Logged in: the session's chat requests start only after the login was granted.
    const auto seen = [&peer] {
        QStringList paths;
        for (const RecordedRequest &request : peer.requests())
            paths << QString::fromLatin1(request.path) + QLatin1Char(' ') + request.fieldNames().join(QLatin1Char(','));
        return paths.join(QLatin1Char('\n'));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(!peer.requestsTo("/game/chat.php").isEmpty(), qPrintable(seen()), 60000);
    QCOMPARE(peer.requestsTo("/game/login.server.php").size(), 1);

    // A drag on the status bar, away from its buttons, moves the window with the pointer.
    const MainWindowGeometry layout = LayoutWindowGeometry(1920);
    const QRect before = WindowGeometry(env, window);
    const QPoint grip = before.topLeft() + QPoint(int(layout.statusPanel.width() * 0.25),
                                                 int(layout.statusPanel.center().y()));
    Xdotool(env, {QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y())});
    Xdotool(env, {QStringLiteral("mousedown"), QStringLiteral("1")});
    // The window manager takes the drag over once the launcher has seen the press.
    QTest::qWait(500);
    for (int step = 0; step < 10; ++step) {
        Xdotool(env, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-12"), QStringLiteral("-5")});
        QTest::qWait(30);
    }
    Xdotool(env, {QStringLiteral("mouseup"), QStringLiteral("1")});
    QTRY_COMPARE_WITH_TIMEOUT(WindowGeometry(env, window).topLeft(), before.topLeft() - QPoint(120, 50), 10000);
    QCOMPARE(WindowGeometry(env, window).size(), before.size());

    // A quick click on the background, as a touchpad tap (30 ms), is no drag: the window stays
    // where it is while the pointer goes on moving, and no later click is needed to let it go.
    const QRect moved = WindowGeometry(env, window);
    const QPoint tap = moved.topLeft() + QPoint(int(layout.statusPanel.width() * 0.25), int(layout.statusPanel.center().y()));
    Xdotool(env, {QStringLiteral("mousemove"), QString::number(tap.x()), QString::number(tap.y())});
    Xdotool(env, {QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.03"),
                  QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(500);
    for (int step = 0; step < 10; ++step) {
        Xdotool(env, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("15"), QStringLiteral("9")});
        QTest::qWait(30);
    }
    QTest::qWait(500);
    QCOMPARE(WindowGeometry(env, window), moved);

    // The minimise button iconifies the window.
    const QPoint minimise = moved.topLeft() + (layout.statusPanel.topLeft() + layout.btnMinimize.center()).toPoint();
    Xdotool(env, {QStringLiteral("mousemove"), QString::number(minimise.x()), QString::number(minimise.y())});
    Xdotool(env, {QStringLiteral("click"), QStringLiteral("1")});
    QTRY_COMPARE_WITH_TIMEOUT(WindowManagerState(env, window), QStringLiteral("Iconic"), 10000);

    // A second start brings the running launcher back to the front and ends without a window.
    TestProgram second;
    QVERIFY(second.start(LauncherProgram(), {}, env, launcherFolder));
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(WindowManagerState(env, window), QStringLiteral("Normal"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Xdotool(env, {QStringLiteral("getactivewindow")}).trimmed(), window, 10000);
    QCOMPARE(LogoffsIn(peer.requests()), 0);

    // The window manager's Alt+F4: one logoff on the wire, both settings files, status 0.
    QFile::remove(QDir(launcherFolder).filePath(QStringLiteral("config.dat")));
    Xdotool(env, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    QTRY_VERIFY_WITH_TIMEOUT(launcher.state() == QProcess::NotRunning, 60000);
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QCOMPARE(LogoffsIn(peer.requests()), 1);
    QVERIFY(QFile::exists(QDir(launcherFolder).filePath(QStringLiteral("config.dat"))));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(launcherFolder);
    LocalSettings settings(ServiceConstants::ScrambleKey());
    const SavedCredentials saved = settings.LoadSavedCredentials();
    QDir::setCurrent(previous);
    QVERIFY(saved.saved);
    QCOMPARE(saved.email, QStringLiteral("ann@example.com"));
    const QString log = QString::fromLocal8Bit(launcher.readAllStandardError());
    QVERIFY2(!log.contains(QLatin1String("OpenSesame7")), qPrintable(log));
}

// Started again while the running launcher is in its exit sequence (the player pressed Exit
// and clicked the desktop entry at once), the new start does not end unseen: it waits for the
// old launcher to end and opens its own window.
void WindowManagerTest::aStartWhileTheLauncherEndsOpensANewWindow()
{
    const QString missing = MissingProgram({QStringLiteral("xdotool")});
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    PrivateXvfb xvfb;
    const QString problem = xvfb.start(QStringLiteral("1366x768x24"));
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(MakePrivateFolder(folder.filePath(QStringLiteral("runtime"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), folder.path());
    env.insert(QStringLiteral("QUORVEL_SERVICE_ORIGIN"), QStringLiteral("https://127.0.0.1:1"));

    TestProgram first;
    QVERIFY(first.start(LauncherProgram(), {}, env, folder.path()));
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = FindWindow(env, QStringLiteral("^Quorvel   v"))).isEmpty(), 60000);

    first.terminate(); // the exit sequence: about 1.5 s until the launcher ends
    QTest::qWait(200);
    TestProgram second;
    QVERIFY(second.start(LauncherProgram(), {}, env, folder.path()));
    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning, 30000);
    QCOMPARE(first.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!FindWindow(env, QStringLiteral("^Quorvel   v")).isEmpty(), 30000);
    QCOMPARE(second.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(WindowManagerTest)

#include "WindowManagerTest.moc"
