// The program's command line: --version and --help print and end at once with status 0,
// without a display and while another launcher holds the one-launcher lock; an unknown option
// is refused with the usage.
#include "platform/SingleInstance.h"
#include "support/DesktopTools.h"

#include "BuildConfig.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void optionsAnswerWithoutAWindowOrTheLock_data();
    void optionsAnswerWithoutAWindowOrTheLock();
};

void CommandLineTest::optionsAnswerWithoutAWindowOrTheLock_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // a regular expression over standard output
    QTest::addColumn<QString>("errors"); // and over standard error
    const QString version = QStringLiteral("^Quorvel %1\\n$").arg(QRegularExpression::escape(BuildConfig::ProjectVersion));
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "^$";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "^$";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "^Usage: Quorvel \\[--version\\] \\[--help\\]\\n[\\s\\S]*--version" << "^$";
    QTest::newRow("Qt's own option, then --version") << QStringList{"-platform", "offscreen", "--version"} << 0 << version
                                                     << "^$";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "^$"
                                    << "^Quorvel: unknown argument '--frobnicate'\\nUsage:";
}

void CommandLineTest::optionsAnswerWithoutAWindowOrTheLock()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // Another launcher runs: this process holds the lock of the program's runtime folder.
    SingleInstance running;
    QVERIFY(running.tryAcquire());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // a window would fail without a display
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(LauncherProgram(), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(QRegularExpression(output).match(out).hasMatch(), qPrintable(out));
    QVERIFY2(QRegularExpression(errors).match(err).hasMatch(), qPrintable(err));
    QVERIFY(QDir(folder.path()).isEmpty()); // no settings file, no Temp, no Games
}

QTEST_GUILESS_MAIN(CommandLineTest)

#include "CommandLineTest.moc"
