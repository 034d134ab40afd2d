// The real program as a native Wayland client, on a headless compositor (weston) of the
// test's own: its window is created, configured and drawn, the log stays quiet, and a
// termination request ends it through the normal exit.
#include "support/DesktopTools.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
// Lines of the program's own log, without the Wayland protocol trace.
QStringList ProgramLines(const QString &log)
{
    static const QRegularExpression trace(QStringLiteral("^\\[\\s*\\d+\\.\\d+\\]\\s"));
    QStringList lines;
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!trace.match(line).hasMatch())
            lines << line;
    return lines;
}
} // namespace

class WaylandTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowAppearsNativelyAndTheProgramEndsCleanly();
};

void WaylandTest::theWindowAppearsNativelyAndTheProgramEndsCleanly()
{
    const QString missing = MissingProgram({QStringLiteral("weston")});
    if (!missing.isEmpty())
        QSKIP("weston is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    QVERIFY(MakePrivateFolder(runtime));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("launcher"))));
    const QString socket = QStringLiteral("quorvel-test-%1").arg(QCoreApplication::applicationPid());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), folder.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    TestProgram compositor;
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY(compositor.start(QStringLiteral("weston"),
                             {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                              QStringLiteral("--socket=") + socket, QStringLiteral("--width=1920"),
                              QStringLiteral("--height=1080"), QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")},
                             env));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(QDir(runtime).filePath(socket)) || compositor.state() == QProcess::NotRunning,
                              "weston did not open its socket", 30000);
    if (compositor.state() == QProcess::NotRunning)
        QSKIP(qPrintable(QStringLiteral("weston did not start: ") + QString::fromLocal8Bit(compositor.readAll())));

    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    // No service: the launcher shows its login screen and says the service is offline.
    env.insert(QStringLiteral("QUORVEL_SERVICE_ORIGIN"), QStringLiteral("https://127.0.0.1:1"));
    TestProgram launcher;
    QVERIFY(launcher.start(LauncherProgram(), {}, env, folder.filePath(QStringLiteral("launcher"))));

    // The protocol trace shows the toplevel with the launcher's title, configured by the
    // compositor and given a drawn buffer.
    QString log;
    static const QRegularExpression titled(QStringLiteral("xdg_toplevel@\\d+\\.set_title\\(\"Quorvel   v"));
    static const QRegularExpression drawn(QStringLiteral("xdg_surface@\\d+\\.ack_configure\\([\\s\\S]*wl_surface@\\d+\\.attach\\(wl_buffer@"));
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && launcher.state() == QProcess::Running
           && !(titled.match(log).hasMatch() && drawn.match(log).hasMatch())) {
        launcher.waitForReadyRead(200);
        log += QString::fromLocal8Bit(launcher.readAllStandardError());
    }
    QVERIFY2(titled.match(log).hasMatch(), "no toplevel with the launcher's title");
    QVERIFY2(drawn.match(log).hasMatch(), "the window was never configured and drawn");
    QVERIFY2(log.contains(QLatin1String("xdg_toplevel@")) && log.contains(QLatin1String(".set_app_id(\"io.quorvel.Launcher\")")),
             "the window does not name its desktop entry");

    // A termination request runs the normal exit: status 0 and both settings files.
    QTest::qWait(500);
    ::kill(pid_t(launcher.processId()), SIGTERM);
    QVERIFY(launcher.waitForFinished(60000));
    log += QString::fromLocal8Bit(launcher.readAllStandardError());
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("launcher/config.dat"))));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("launcher/Quorvel.dat"))));
    // Nothing alarming: no warning of Qt's Wayland platform or of the window search.
    const QStringList lines = ProgramLines(log);
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("(?i)warn|fail|error|could not|cannot|xcb"))).isEmpty(),
             qPrintable(lines.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(WaylandTest)

#include "WaylandTest.moc"
