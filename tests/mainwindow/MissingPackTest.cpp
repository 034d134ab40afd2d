// The real program started from a folder without its resource packs, on an Xvfb of the
// test's own: it shows a message box naming the missing file, and once the box is closed it
// ends with a non-zero status.
#include "support/DesktopTools.h"
#include "support/PrivateXvfb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class MissingPackTest : public QObject {
    Q_OBJECT
private slots:
    void missingImagePackIsNamedAndEndsTheProgram();
};

void MissingPackTest::missingImagePackIsNamedAndEndsTheProgram()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    PrivateXvfb xvfb;
    const QString problem = xvfb.start(QStringLiteral("1366x768x24"));
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));

    // The program alone in a folder: no Quorvel01.rcc or Quorvel02.rcc beside it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Quorvel"));
    QVERIFY(QFile::copy(qEnvironmentVariable("QUORVEL_BIN_DIR") + QStringLiteral("/Quorvel"), program));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("runtime")));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(folder.path());
    launcher.start(program, {});
    QVERIFY(launcher.waitForStarted());

    // The box carries the program's name as its title; the main window never shows.
    QString box;
    QTRY_VERIFY_WITH_TIMEOUT(!(box = FindWindow(env, QStringLiteral("^Quorvel$"))).isEmpty(), 60000);
    QVERIFY(launcher.state() == QProcess::Running); // waits for the player
    Xdotool(env, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    Xdotool(env, {QStringLiteral("key"), QStringLiteral("Return")});

    QVERIFY(launcher.waitForFinished(60000));
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 1);
    const QString log = QString::fromLocal8Bit(launcher.readAllStandardError());
    QVERIFY2(log.contains(folder.filePath(QStringLiteral("Quorvel01.rcc"))), qPrintable(log));
}

QTEST_GUILESS_MAIN(MissingPackTest)
#include "MissingPackTest.moc"
