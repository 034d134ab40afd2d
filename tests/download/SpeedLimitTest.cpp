// The download rate cap: the pacer's arithmetic on a stepped clock, and a real transfer held
// to a limit that the player changes while it runs.
#include "MisbehavingServer.h"
#include "download/FileDownloadJob.h"
#include "download/SpeedLimit.h"
#include "download/TransferPacer.h"
#include "tests/support/StartAndWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = TransferPacer::Clock;

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

// Blocks of `block` bytes arrive as fast as a network of `networkRate` bytes/s allows, and the
// transfer waits as the pacer says; the average rate over `seconds`.
double SimulatedRate(const std::shared_ptr<SpeedLimit> &limit, std::int64_t block, double networkRate, double seconds)
{
    TransferPacer pacer(limit);
    const Clock::time_point start{};
    Clock::time_point now = start;
    std::int64_t bytes = 0;
    const auto networkTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(block) / networkRate));
    while (now - start < std::chrono::duration<double>(seconds)) {
        now += networkTime;
        bytes += block;
        pacer.Spend(block, now);
        now += pacer.Wait(now);
    }
    return double(bytes) / std::chrono::duration<double>(now - start).count();
}

} // namespace

TEST(SpeedLimitTest, WhatThePlayerTypesBecomesBytesPerSecond)
{
    struct Case {
        double MB;
        std::int64_t Bytes;
    } cases[] = {{10, 10 * MiB}, {0.5, MiB / 2}, {0, 0}, {-3, 0}, {std::nan(""), 0}, {1e12, std::int64_t(1e6) * MiB}};
    for (const Case &c : cases) {
        SpeedLimit limit;
        limit.SetMBPerSecond(c.MB);
        EXPECT_EQ(limit.BytesPerSecond(), c.Bytes) << c.MB;
        EXPECT_EQ(limit.On(), c.Bytes > 0) << c.MB;
    }
}

TEST(SpeedLimitTest, TheAverageRateKeepsToTheLimitWhateverTheBlockSizeAndNetwork)
{
    struct Case {
        double LimitMB;
        std::int64_t Block;
        double NetworkMB;
        double Expected; // MB/s: the limit, or the network when it is slower
    } cases[] = {
        {10, 512 * 1024, 50, 10},  // the bench's shape: a fast link held down
        {10, 16 * 1024, 50, 10},   // small blocks
        {1, 512 * 1024, 1000, 1},  // one block owes half a second
        {10, 512 * 1024, 4, 4},    // a slower network than the limit is never held
        {0.1, 4096, 100, 0.1},
    };
    for (const Case &c : cases) {
        auto limit = std::make_shared<SpeedLimit>();
        limit->SetMBPerSecond(c.LimitMB);
        const double rate = SimulatedRate(limit, c.Block, c.NetworkMB * MiB, 30) / MiB;
        EXPECT_NEAR(rate, c.Expected, c.Expected * 0.02) << c.LimitMB << " MB/s, blocks of " << c.Block;
    }
}

TEST(SpeedLimitTest, NoLimitOrALimitTurnedOffNeverHolds)
{
    TransferPacer none(nullptr);
    none.Spend(100 * MiB, Clock::time_point{});
    EXPECT_EQ(none.Wait(Clock::time_point{}), 0ms);

    auto limit = std::make_shared<SpeedLimit>();
    limit->SetMBPerSecond(1);
    TransferPacer pacer(limit);
    pacer.Spend(10 * MiB, Clock::time_point{});
    EXPECT_GT(pacer.Wait(Clock::time_point{}), 9s);
    limit->SetBytesPerSecond(0);
    EXPECT_EQ(pacer.Wait(Clock::time_point{}), 0ms); // what was owed is forgotten
    // Set again later, it starts from an empty bucket, not from the old debt.
    limit->SetMBPerSecond(1);
    const Clock::time_point later = Clock::time_point{} + 1s;
    pacer.Spend(MiB / 4, later);
    EXPECT_EQ(pacer.Wait(later), 250ms);
}

TEST(SpeedLimitTest, AChangedLimitAppliesToTheBlockInHand)
{
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetMBPerSecond(1);
    TransferPacer pacer(limit);
    const Clock::time_point t0{};
    pacer.Spend(MiB, t0);
    EXPECT_EQ(pacer.Wait(t0), 1000ms);
    limit->SetMBPerSecond(4); // raised while the block waits: freed sooner
    EXPECT_EQ(pacer.Wait(t0 + 100ms), 150ms); // 1 MiB owed, less 0.4 MiB paid at the new rate
    limit->SetMBPerSecond(0.5); // lowered: held longer
    EXPECT_EQ(pacer.Wait(t0 + 100ms), 1200ms);
}

TEST(SpeedLimitTest, AnIdleSpellIsNotMadeUpForByABurst)
{
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetMBPerSecond(4);
    TransferPacer pacer(limit);
    const Clock::time_point t0{};
    pacer.Spend(0, t0);
    // Ten seconds with no byte, then 2 MiB at once: only a quarter second of the rate (1 MiB)
    // was saved up, the other MiB waits its quarter second.
    const Clock::time_point later = t0 + 10s;
    pacer.Spend(2 * MiB, later);
    EXPECT_EQ(pacer.Wait(later), 250ms);
}

namespace {

class LimitedDownloadTest : public ::testing::Test {
protected:
    MisbehavingServer Server;
    QTemporaryDir Temp;
    std::shared_ptr<SpeedLimit> Limit = std::make_shared<SpeedLimit>();

    DownloadSettings Settings() const
    {
        DownloadSettings settings;
        settings.ExtraCaFile = MisbehavingServer::CaFile();
        settings.StallTimeout = 20s;
        settings.ProgressInterval = 10ms;
        settings.Limit = Limit;
        return settings;
    }
};

} // namespace

// A lower bound on the time is what a slow machine cannot break: a transfer held to the limit
// cannot be done sooner than its bytes allow (less the quarter second the bucket may hold).
TEST_F(LimitedDownloadTest, ATransferTakesNoLessThanItsBytesAtTheLimit)
{
    const std::int64_t size = 3 * MiB;
    Limit->SetMBPerSecond(2);
    FileDownloadJob job(QStringLiteral("ok-%1").arg(size), Server.BaseUrl(), Temp.path(), Settings());
    QElapsedTimer clock;
    clock.start();
    JobEnd end = JobEnd::Failed;
    StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd e, const QString &) { end = e; });
    ASSERT_EQ(end, JobEnd::Succeeded);
    EXPECT_GE(clock.elapsed(), 1250); // 1.5 s of bytes, less the 0.25 s burst
    EXPECT_EQ(QFile(job.TargetPath()).size(), size);
}

TEST_F(LimitedDownloadTest, LiftingTheLimitMidTransferFreesItAtOnce)
{
    // At 256 KiB/s the 8 MiB would take half a minute; lifted after the first report, it ends
    // well before that.
    const std::int64_t size = 8 * MiB;
    Limit->SetBytesPerSecond(256 * 1024);
    FileDownloadJob job(QStringLiteral("ok-%1").arg(size), Server.BaseUrl(), Temp.path(), Settings());
    QElapsedTimer sinceLift;
    QObject::connect(&job, &FileDownloadJob::progressChanged, [&](const JobProgress &p) {
        if (p.Done > 0 && Limit->On()) {
            Limit->SetBytesPerSecond(0);
            sinceLift.start();
        }
    });
    JobEnd end = JobEnd::Failed;
    StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd e, const QString &) { end = e; });
    ASSERT_EQ(end, JobEnd::Succeeded);
    ASSERT_TRUE(sinceLift.isValid());
    EXPECT_LT(sinceLift.elapsed(), 20000);
    EXPECT_EQ(QFile(job.TargetPath()).size(), size);
}

TEST_F(LimitedDownloadTest, ACancelDuringTheLimitsWaitStopsTheTransferAtOnce)
{
    // At 1 KiB/s the first block alone owes many seconds: the cancel (which a pause also is)
    // must not wait for that debt to be paid.
    const std::int64_t size = 4 * MiB;
    Limit->SetBytesPerSecond(1024);
    FileDownloadJob job(QStringLiteral("ok-%1").arg(size), Server.BaseUrl(), Temp.path(), Settings());
    job.keepPartOnCancel();
    // Two seconds into the transfer its first block has long arrived and is being paid for.
    QElapsedTimer sinceCancel;
    QObject::connect(&job, &FileDownloadJob::stateChanged, [&] {
        if (job.State() == DownloadState::Transferring)
            QTimer::singleShot(2000, &job, [&] {
                sinceCancel.start();
                job.cancel();
            });
    });
    JobEnd end = JobEnd::Failed;
    StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd e, const QString &) { end = e; });
    EXPECT_EQ(end, JobEnd::Cancelled);
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 5000);
    EXPECT_GT(job.FetchedBytes(), 0); // a block had come and was being held
}
