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

namespace {

// A game that forks and ends its first process (as a game under wine does): the started shell
// leaves a child behind that waits for the stop file (or the folder's end), and ends itself
// once the go file is there.
struct ForkingGame {
    QString folder = QDir::tempPath() + QStringLiteral("/quorvel-launched-%1").arg(QCoreApplication::applicationPid());
    QString stop = folder + QStringLiteral("/stop");
    QString go = folder + QStringLiteral("/go");
    qint64 pid = 0;

    ForkingGame()
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile::remove(stop);
        QFile::remove(go);
        EXPECT_TRUE(QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("( while [ -d '%1' ] && [ ! -e '%2' ]; do /bin/sleep 0.05; done ) & "
                            "while [ ! -e '%3' ]; do /bin/sleep 0.05; done; exit 0")
                 .arg(folder, stop, go)},
            folder, &pid));
    }
    ~ForkingGame() { QDir(folder).removeRecursively(); }

    // Ends the first process and waits until it is gone.
    bool EndFirstProcess() const
    {
        QFile(go).open(QIODevice::WriteOnly);
        QDeadlineTimer deadline(20000);
        while (ReadProcessStatus(pid).alive && !deadline.hasExpired())
            QThread::msleep(20);
        return !ReadProcessStatus(pid).alive;
    }
    void EndChild() const { QFile(stop).open(QIODevice::WriteOnly); }
};

} // namespace

// The game runs on until the last process of its session ends; the launcher's own session
// never counts.
TEST(LaunchedGames, RunningUntilTheLastProcessOfTheGamesSessionEnds)
{
    LaunchedGames games;
    ForkingGame game;
    games.recordStarted(7, game.pid);
    const qint64 gameSession = ReadProcessStatus(game.pid).session;
    EXPECT_GT(gameSession, 0);
    EXPECT_NE(gameSession, qint64(::getsid(0))); // started in a session of its own
    EXPECT_TRUE(games.isRunning(7));

    ASSERT_TRUE(game.EndFirstProcess());
    EXPECT_TRUE(games.isRunning(7)); // the child lives on

    game.EndChild();
    QDeadlineTimer deadline(20000);
    while (games.isRunning(7) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(games.isRunning(7));
}

// What the playtime adds up: each run once, from its start to the poll that found its session
// empty, on the clock given.
TEST(LaunchedGames, EachEndedRunIsHandedOnOnceWithItsStartAndTheTimeItsEndWasFound)
{
    using namespace std::chrono;
    system_clock::time_point now = system_clock::time_point(seconds(1'800'000'000));
    LaunchedGames games([&] { return now; });
    const auto advance = [&](int s) { now += seconds(s); };
    const auto waitForEnd = [&](int row) {
        std::vector<EndedGameSession> ended;
        QDeadlineTimer deadline(20000);
        while (ended.empty() && !deadline.hasExpired()) {
            QThread::msleep(20);
            ended = games.takeEndedSessions();
        }
        EXPECT_EQ(ended.size(), 1u);
        if (!ended.empty()) {
            EXPECT_EQ(ended.front().Row, row);
        }
        return ended.empty() ? EndedGameSession{} : ended.front();
    };
    const system_clock::time_point t0 = now;

    ForkingGame forking;
    games.recordStarted(7, forking.pid);
    qint64 plain = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &plain));
    advance(10);
    games.recordStarted(4, plain);
    advance(100);
    EXPECT_TRUE(games.takeEndedSessions().empty());

    // The plain game ends: its run is handed on at the next poll, once.
    ::kill(pid_t(plain), SIGKILL);
    const EndedGameSession first = waitForEnd(4);
    EXPECT_EQ(first.Row, 4);
    EXPECT_EQ(first.Started, t0 + seconds(10));
    EXPECT_EQ(first.Ended, t0 + seconds(110));
    EXPECT_TRUE(games.takeEndedSessions().empty());
    EXPECT_FALSE(games.isRunning(4));

    // The forking game's first process ends: the session still has its child, so it plays on.
    advance(50);
    ASSERT_TRUE(forking.EndFirstProcess());
    EXPECT_TRUE(games.takeEndedSessions().empty());
    advance(3600);
    forking.EndChild();
    const EndedGameSession second = waitForEnd(7);
    EXPECT_EQ(second.Row, 7);
    EXPECT_EQ(second.Started, t0);
    EXPECT_EQ(second.Ended, t0 + seconds(110 + 50 + 3600));

    // An end found by the window's own isRunning() is handed on all the same, with its time.
    qint64 again = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &again));
    games.recordStarted(4, again);
    const system_clock::time_point restarted = now;
    ::kill(pid_t(again), SIGKILL);
    QDeadlineTimer deadline(20000);
    while (games.isRunning(4) && !deadline.hasExpired())
        QThread::msleep(20);
    const system_clock::time_point found = now;
    advance(30);
    const std::vector<EndedGameSession> third = games.takeEndedSessions();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].Started, restarted);
    EXPECT_EQ(third[0].Ended, found);
}

// A row started again while its earlier run is still followed: that run counts as ended then.
TEST(LaunchedGames, AStartOverARunStillFollowedEndsThatRun)
{
    using namespace std::chrono;
    system_clock::time_point now = system_clock::time_point(seconds(1'800'000'000));
    LaunchedGames games([&] { return now; });
    qint64 first = 0, second = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &first));
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &second));
    games.recordStarted(3, first);
    now += seconds(20);
    games.recordStarted(3, second);
    const std::vector<EndedGameSession> ended = games.takeEndedSessions();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].Ended - ended[0].Started, seconds(20));
    EXPECT_TRUE(games.isRunning(3));
    ::kill(pid_t(first), SIGKILL);
    ::kill(pid_t(second), SIGKILL);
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
