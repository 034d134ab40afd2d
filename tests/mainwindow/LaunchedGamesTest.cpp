#include "platform/LaunchedGames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

TEST(LaunchedGames, RunningWhileTheStartedProcessLives)
{
    LaunchedGames games;
    EXPECT_FALSE(games.isRunning(4)); // nothing started for the row

    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &pid));
    games.recordStarted(4, pid);
    EXPECT_TRUE(games.isRunning(4));
    EXPECT_FALSE(games.isRunning(5));

    ::kill(pid_t(pid), SIGKILL);
    QDeadlineTimer deadline(10000);
    while (games.isRunning(4) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(games.isRunning(4));
}

TEST(LaunchedGames, ProcessStatusOfThisAndOfNoProcess)
{
    const ProcessStatus self = ReadProcessStatus(QCoreApplication::applicationPid());
    EXPECT_TRUE(self.alive);
    EXPECT_GT(self.startTime, 0u);
    EXPECT_FALSE(ReadProcessStatus(0).alive);
    EXPECT_FALSE(ReadProcessStatus(-1).alive);
}
