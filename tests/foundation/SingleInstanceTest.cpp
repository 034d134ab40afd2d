// One launcher per user, tested with real launcher processes.
#include "support/TempWorkDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QString launcherPath()
{
    return qEnvironmentVariable("QUORVEL_BIN_DIR") + "/Quorvel";
}

// Starts the real launcher in the current folder with its own private runtime folder.
std::unique_ptr<QProcess> startLauncher(const QString &runtimeDir)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(launcherPath(), {});
    return process;
}

// Waits (generously) until the launcher with this process id holds the lock: the lock file
// names its holder on the first line.
bool waitForLock(const QString &runtimeDir, qint64 pid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        QFile lock(runtimeDir + "/Quorvel-App.lock");
        if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == pid)
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

TEST(SingleInstance, SecondLauncherEndsAtOnceWithStatusZero)
{
    TempWorkDir dir;
    const QString runtime = dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFileInfo(launcherPath()).isExecutable()) << launcherPath().toStdString();

    auto first = startLauncher(runtime);
    ASSERT_TRUE(first->waitForStarted(30000));
    ASSERT_TRUE(waitForLock(runtime, first->processId()));

    auto second = startLauncher(runtime);
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running); // the first is unaffected

    // A crash leaves a stale lock behind; the next start takes it over.
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(runtime + "/Quorvel-App.lock"));

    auto third = startLauncher(runtime);
    ASSERT_TRUE(third->waitForStarted(30000));
    EXPECT_TRUE(waitForLock(runtime, third->processId()));
    EXPECT_FALSE(third->waitForFinished(1000)); // still running: it holds the instance
    third->kill();
    third->waitForFinished(30000);
}
