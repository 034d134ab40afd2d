#include "platform/LaunchedGames.h"
#include "platform/ui/GameWindowFinder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>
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

// A game that forks and ends its first process (as a game under wine does) runs on until the
// last process of its session ends; the launcher's own session never counts.
TEST(LaunchedGames, RunningUntilTheLastProcessOfTheGamesSessionEnds)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/quorvel-launched-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stop = folder + QStringLiteral("/stop");
    const QString go = folder + QStringLiteral("/go");
    QFile::remove(stop);
    QFile::remove(go);
    LaunchedGames games;
    qint64 pid = 0;
    // The started shell leaves a child behind that waits for the stop file (or the folder's
    // end), and ends itself once the go file is there: its session is read while it lives.
    ASSERT_TRUE(QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("( while [ -d '%1' ] && [ ! -e '%2' ]; do /bin/sleep 0.05; done ) & "
                        "while [ ! -e '%3' ]; do /bin/sleep 0.05; done; exit 0")
             .arg(folder, stop, go)},
        folder, &pid));
    games.recordStarted(7, pid);
    const qint64 gameSession = ReadProcessStatus(pid).session;
    EXPECT_GT(gameSession, 0);
    EXPECT_NE(gameSession, qint64(::getsid(0))); // started in a session of its own
    EXPECT_TRUE(games.isRunning(7));

    QFile(go).open(QIODevice::WriteOnly);
    QDeadlineTimer deadline(20000);
    while (ReadProcessStatus(pid).alive && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_FALSE(ReadProcessStatus(pid).alive);
    EXPECT_TRUE(games.isRunning(7)); // the child lives on

    QFile(stop).open(QIODevice::WriteOnly);
    deadline.setRemainingTime(20000);
    while (games.isRunning(7) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(games.isRunning(7));
    QDir(folder).removeRecursively();
}

TEST(LaunchedGames, SessionOfThisProcessIsAliveAndOfNoneIsNot)
{
    // In a container whose session leader lies outside its process namespace the session
    // reads as 0 (none): then there is no session of our own to find.
    if (::getsid(0) > 0) {
        EXPECT_TRUE(SessionHasLiveProcess(::getsid(0)));
    }
    EXPECT_FALSE(SessionHasLiveProcess(0));
    EXPECT_EQ(ReadProcessStatus(QCoreApplication::applicationPid()).session, qint64(::getsid(0)));
}

TEST(GameWindowSearch, TheServicesOwnGamesAreSearchedWhereverTheyLiveWhileLoggedIn)
{
    struct Case {
        int row;
        bool startedHere, programOnDisk, loggedIn, searched;
    };
    const Case cases[] = {
        {0, false, false, true, true},   // the service's own game, installed elsewhere
        {1, false, false, true, true},
        {0, false, false, false, false}, // nobody logged in: an idle launcher stays idle
        {2, false, false, true, false},  // another game with nothing on disk: no window to find
        {2, false, true, false, true},
        {5, true, false, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorthSearchingGameWindow(c.row, c.startedHere, c.programOnDisk, c.loggedIn), c.searched)
            << "row " << c.row << " started " << c.startedHere << " on disk " << c.programOnDisk << " logged in "
            << c.loggedIn;
}
