// FileDownloadJob against a local HTTPS server that misbehaves on purpose.
#include "MisbehavingServer.h"
#include "download/FileDownloadJob.h"
#include "tests/support/StartAndWait.h"
#include "tests/support/TestCertificates.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Observed {
    DownloadState End = DownloadState::Idle;
    QString Message;
    std::optional<DownloadFailure> Failure;
    int FinishedSignals = 0;
    std::vector<DownloadProgress> Reports;
    std::vector<DownloadState> States;
};

class FileDownloadJobTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the request counts start at zero and the
    // folder starts empty. Within one test both are shared by all its downloads.
    MisbehavingServer Server;
    QTemporaryDir Temp;

    // Settings that trust the test authority and keep the pauses short, so that a job which uses
    // up its retries still ends quickly. Tests change single fields of the returned copy.
    DownloadSettings Fast() const
    {
        DownloadSettings settings;
        settings.ExtraCaFile = MisbehavingServer::CaFile();
        settings.StallTimeout = 20s; // generous: a busy machine must not look like a stall
        settings.FirstRetryPause = 10ms;
        settings.ProgressInterval = 10ms;
        return settings;
    }

    Observed Download(FileDownloadJob &job, const std::function<void(FileDownloadJob &, const DownloadProgress &)> &onProgress = {})
    {
        Observed run;
        QObject::connect(&job, &FileDownloadJob::stateChanged, [&] { run.States.push_back(job.State()); });
        QObject::connect(&job, &FileDownloadJob::progressChanged, [&](const JobProgress &counts) {
            const DownloadProgress p = job.Details();
            EXPECT_EQ(counts.Done, p.Received);
            EXPECT_EQ(counts.Total, p.Total);
            run.Reports.push_back(p);
            if (onProgress)
                onProgress(job, p);
        });
        StartAndWait(job, &FileDownloadJob::finished, [&](JobEnd, const QString &message) {
            run.End = job.State();
            run.Message = message;
            run.Failure = job.Failure();
            ++run.FinishedSignals;
        });
        return run;
    }

    // For tests that need only the outcome: the job is destroyed on return, while the server's
    // counts and the files in Temp remain to be checked.
    Observed Download(const QString &name, DownloadSettings settings)
    {
        FileDownloadJob job(name, Server.BaseUrl(), Temp.path(), std::move(settings));
        return Download(job);
    }

    // Hidden files are listed as well, so a leftover under a dot name would also fail the checks
    // for an empty folder.
    QStringList FilesLeft() const { return QDir(Temp.path()).entryList(QDir::Files | QDir::Hidden); }
};

// The reason of a failure without the file and the bytes kept, which the cases check apart.
DownloadFailure ReasonOnly(DownloadFailure failure)
{
    failure.File.clear();
    failure.KeptBytes = 0;
    return failure;
}

TEST_F(FileDownloadJobTest, DeliversTheWholeFileWithGrowingProgress)
{
    // The odd 17 bytes make the last block a short one: the server sends 12 blocks of 256 KiB and
    // then 17 bytes.
    const std::size_t size = 3 * 1024 * 1024 + 17;
    FileDownloadJob job(QStringLiteral("ok-%1").arg(size), Server.BaseUrl(), Temp.path(), Fast());
    const Observed run = Download(job);

    ASSERT_EQ(run.End, DownloadState::Succeeded) << run.Message.toStdString();
    EXPECT_EQ(run.FinishedSignals, 1);
    EXPECT_TRUE(run.Message.isEmpty());
    QFile file(job.TargetPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 3 MiB each.
    EXPECT_TRUE(file.readAll().toStdString() == MisbehavingServer::Content(size));
    EXPECT_EQ(FilesLeft(), QStringList{QFileInfo(job.TargetPath()).fileName()}); // no ".part" left

    ASSERT_FALSE(run.Reports.empty());
    // Neighbouring reports may be equal, but a count must never fall during a download that needs
    // no retry.
    for (std::size_t i = 1; i < run.Reports.size(); ++i)
        EXPECT_LE(run.Reports[i - 1].Received, run.Reports[i].Received);
    // The last report has to carry the full count, even if the end comes before the next progress
    // interval is due.
    EXPECT_EQ(run.Reports.back().Received, std::int64_t(size));
    EXPECT_EQ(run.Reports.back().Total, std::int64_t(size));
    EXPECT_EQ(job.Details().Received, std::int64_t(size));
    EXPECT_EQ(run.States.front(), DownloadState::Querying);
    EXPECT_EQ(run.States.back(), DownloadState::Succeeded);
    // One HEAD for the size and one GET for the bytes: a download without trouble makes no further
    // request.
    EXPECT_EQ(Server.Heads(QStringLiteral("ok-%1").arg(size).toStdString()), 1);
    EXPECT_EQ(Server.Gets(QStringLiteral("ok-%1").arg(size).toStdString()), 1);
}

TEST_F(FileDownloadJobTest, ReplacesAnOlderFileOfTheSameName)
{
    QFile old(QDir(Temp.path()).filePath("ok-1000"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new one. Writing the 1000 new bytes over it in place would
    // leave 5000 bytes, which the size check at the end would show.
    old.write(QByteArray(5000, 'x'));
    old.close();
    const Observed run = Download("ok-1000", Fast());
    ASSERT_EQ(run.End, DownloadState::Succeeded);
    EXPECT_EQ(QFileInfo(old.fileName()).size(), 1000);
}

// Failures that end the job: the reason and its values, the number of tries, nothing left.
// The end's message is empty: the window words the reason (see LibraryTextsTest).
struct FailureCase {
    const char *Name;
    int Gets;            // GET requests the server saw (retries included)
    int Heads;
    DownloadFailure Why;
    std::chrono::milliseconds Stall = 20s;
    friend void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.Name; }
};

// WithParamInterface adds GetParam() to the existing fixture, so the helpers above serve the
// parameterised test too.
class DownloadFailureTest : public FileDownloadJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, FailsCleanly)
{
    const FailureCase &c = GetParam();
    DownloadSettings settings = Fast();
    settings.StallTimeout = c.Stall;
    const Observed run = Download(c.Name, settings);
    EXPECT_EQ(run.End, DownloadState::Failed);
    EXPECT_EQ(run.FinishedSignals, 1);
    ASSERT_TRUE(run.Failure);
    EXPECT_TRUE(ReasonOnly(*run.Failure) == c.Why) << int(run.Failure->Fault) << " " << run.Failure->Number << " "
                                                     << run.Failure->Limit << " " << run.Failure->Seconds;
    EXPECT_EQ(run.Failure->File, QDir(Temp.path()).filePath(c.Name));
    EXPECT_TRUE(run.Message.isEmpty()) << run.Message.toStdString();
    EXPECT_EQ(Server.Gets(c.Name), c.Gets);
    EXPECT_EQ(Server.Heads(c.Name), c.Heads);
    EXPECT_TRUE(FilesLeft().isEmpty()) << FilesLeft().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadFailureTest,
    ::testing::Values(
        // 4xx: never retried, no GET after a refused size query
        FailureCase{"missing", 0, 1, {.Fault = DownloadFault::HttpStatus, .Number = 404}},
        FailureCase{"forbidden", 0, 1, {.Fault = DownloadFault::HttpStatus, .Number = 403}},
        // transient: the first try and three retries
        FailureCase{"toomany", 0, 4, {.Fault = DownloadFault::HttpStatus, .Number = 429}},
        FailureCase{"busy-10", 4, 4, {.Fault = DownloadFault::HttpStatus, .Number = 503}},
        FailureCase{"short", 4, 4, {.Fault = DownloadFault::ConnectionClosed, .Number = 131072, .Limit = 262144}},
        FailureCase{"stall", 4, 4, {.Fault = DownloadFault::Stalled, .Seconds = 0.5}, 500ms},
        // the reply contradicts the size query: not a passing fault
        FailureCase{"lying", 1, 1, {.Fault = DownloadFault::ReplyLengthDiffers, .Number = 262144, .Limit = 102400}}),
    [](const auto &info) { return std::string(info.param.Name).substr(0, std::string(info.param.Name).find('-')); });

// A file may be only so large, announced or not, and must fit in the free space with what
// has to stay free beside it. Refusals are final: no retry, nothing left on disk.
TEST_F(FileDownloadJobTest, SizeBoundsAndFreeSpaceRefuseTheFile)
{
    constexpr std::int64_t KiB = 1024;
    struct Case {
        const char *label;
        const char *name;
        std::int64_t max;
        std::int64_t free; // -2: no query
        std::int64_t reserve;
        std::optional<DownloadFailure> reason; // none: succeeds
        int gets;
    } const cases[] = {
        {"announced beyond the bound", "ok-524288", 512 * KiB - 1, -2, 0,
         DownloadFailure{.Fault = DownloadFault::AnnouncedTooLarge, .Number = 524288, .Limit = 524287}, 0},
        {"announced at the bound", "ok-524288", 512 * KiB, -2, 0, std::nullopt, 1},
        {"unannounced beyond the bound", "unannounced-524288", 256 * KiB, -2, 0,
         DownloadFailure{.Fault = DownloadFault::MoreThanAllowed, .Limit = 262144}, 1},
        {"unannounced within the bound", "unannounced-524288", 512 * KiB, -2, 0, std::nullopt, 1},
        {"announced length and reserve beyond the free space", "ok-524288", -1, 1024 * KiB, 512 * KiB,
         DownloadFailure{.Fault = DownloadFault::NoRoom, .Number = 524288}, 0},
        {"free space unknown", "ok-524288", -1, -1, 0, DownloadFailure{.Fault = DownloadFault::NoRoom, .Number = 524288}, 0},
        {"room with a byte to spare", "ok-524288", -1, 1024 * KiB + 1, 512 * KiB, std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const int getsBefore = Server.Gets(c.name);
        DownloadSettings settings = Fast();
        settings.MaxBytes = c.max;
        settings.ReserveBytes = c.reserve;
        if (c.free != -2)
            settings.FreeBytes = [free = c.free] { return free; };
        const Observed run = Download(c.name, settings);
        EXPECT_EQ(Server.Gets(c.name) - getsBefore, c.gets);
        if (!c.reason) {
            EXPECT_EQ(run.End, DownloadState::Succeeded) << run.Message.toStdString();
            EXPECT_EQ(QFileInfo(QDir(Temp.path()).filePath(c.name)).size(), 512 * KiB);
            QFile::remove(QDir(Temp.path()).filePath(c.name));
            continue;
        }
        EXPECT_EQ(run.End, DownloadState::Failed);
        ASSERT_TRUE(run.Failure);
        EXPECT_TRUE(ReasonOnly(*run.Failure) == *c.reason)
            << int(run.Failure->Fault) << " " << run.Failure->Number << " " << run.Failure->Limit;
        EXPECT_TRUE(FilesLeft().isEmpty()) << FilesLeft().join(' ').toStdString();
    }
}

TEST_F(FileDownloadJobTest, RetriesPassingFailuresUntilTheFileArrives)
{
    for (const char *name : {"busy-2", "drop-once"}) {
        FileDownloadJob job(name, Server.BaseUrl(), Temp.path(), Fast());
        const Observed run = Download(job);
        EXPECT_EQ(run.End, DownloadState::Succeeded) << name << ": " << run.Message.toStdString();
        // busy-2 refuses two GETs and serves the third, so three attempts; drop-once cuts only the
        // first, so two.
        EXPECT_EQ(job.Attempts(), std::string(name) == "busy-2" ? 3 : 2) << name;
        EXPECT_NE(std::find(run.States.begin(), run.States.end(), DownloadState::WaitingToRetry), run.States.end());
        QFile file(job.TargetPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The sizes are the full ones the server announces, 64 KiB and 256 KiB; a file kept from
        // the cut first try of drop-once would have 128 KiB.
        EXPECT_EQ(file.size(), std::string(name) == "busy-2" ? 64 * 1024 : 256 * 1024) << name;
    }
}

TEST_F(FileDownloadJobTest, CancelMidTransferLeavesNothing)
{
    // 256 blocks with 20 ms between them take about five seconds, which leaves ample time to
    // cancel in the middle.
    FileDownloadJob job("slow", Server.BaseUrl(), Temp.path(), Fast());
    const Observed run = Download(job, [](FileDownloadJob &j, const DownloadProgress &p) {
        // Waiting for the first bytes makes sure that the transfer is cancelled and not the size
        // query before it. The call comes from inside the job's own signal, so cancel() has to
        // work there.
        if (p.Received > 0)
            j.cancel();
    });
    EXPECT_EQ(run.End, DownloadState::Cancelled);
    EXPECT_EQ(run.FinishedSignals, 1);
    // A cancel is the user's wish and not a failure, so it ends without a message.
    EXPECT_TRUE(run.Message.isEmpty());
    EXPECT_LT(job.Details().Received, 4 * 1024 * 1024);
    EXPECT_TRUE(FilesLeft().isEmpty()) << FilesLeft().join(' ').toStdString();
}

TEST_F(FileDownloadJobTest, RefusesAServerOutsideTheTrustedAuthorities)
{
    DownloadSettings untrusted = Fast();
    untrusted.ExtraCaFile.clear();
    const Observed run = Download("ok-1000", untrusted);
    EXPECT_EQ(run.End, DownloadState::Failed);
    ASSERT_TRUE(run.Failure);
    EXPECT_EQ(run.Failure->Fault, DownloadFault::Transport);
    EXPECT_TRUE(run.Failure->Text.contains("certificate", Qt::CaseInsensitive)) << run.Failure->Text.toStdString();
    EXPECT_EQ(Server.Gets("ok-1000"), 0);
    EXPECT_TRUE(FilesLeft().isEmpty());
}

// The authorities are read once for the whole process; an extra file written anew or replaced
// at the same path must be read again, never answered from the earlier store.
TEST_F(FileDownloadJobTest, TrustFollowsTheExtraAuthorityFileAsItChanges)
{
    QFile served(MisbehavingServer::CaFile());
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    const QByteArray servedAuthority = served.readAll();
    const QByteArray otherAuthority = MakeTestCertificates().authorityPem;
    const QString caFile = Temp.filePath("extra-ca.pem");
    const auto writeInPlace = [&](const QByteArray &pem) {
        QFile file(caFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pem);
    };
    const auto replace = [&](const QByteArray &pem) {
        const QString fresh = caFile + ".new";
        QFile file(fresh);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pem);
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(caFile).constData()), 0);
    };
    struct Step {
        const char *What;
        std::function<void()> Change;
        bool Trusted;
    };
    const std::vector<Step> steps = {
        {"the server's authority", [&] { writeInPlace(servedAuthority); }, true},
        {"the same file again", [] {}, true},
        {"an unrelated authority written over it", [&] { writeInPlace(otherAuthority); }, false},
        {"the server's authority as a new file renamed over it", [&] { replace(servedAuthority); }, true},
        {"both authorities", [&] { replace(otherAuthority + servedAuthority); }, true},
        {"no certificate at all", [&] { writeInPlace("not a certificate\n"); }, false},
        {"the unrelated authority alone", [&] { replace(otherAuthority); }, false},
    };
    DownloadSettings settings = Fast();
    settings.ExtraCaFile = caFile;
    settings.MaxRetries = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        const Observed run = Download("ok-1000", settings);
        EXPECT_EQ(run.End, step.Trusted ? DownloadState::Succeeded : DownloadState::Failed) << run.Message.toStdString();
        QFile::remove(Temp.filePath("ok-1000"));
    }
}

TEST_F(FileDownloadJobTest, AnUnreachableServerIsRetriedThenFails)
{
    // Nothing listens on port 1.
    FileDownloadJob job("ok-10", QStringLiteral("https://127.0.0.1:1/files/"), Temp.path(), Fast());
    const Observed run = Download(job);
    EXPECT_EQ(run.End, DownloadState::Failed);
    // A refused connection counts as a passing fault, like a 503: the first try and three retries.
    EXPECT_EQ(job.Attempts(), 4);
    EXPECT_TRUE(FilesLeft().isEmpty());
}

TEST_F(FileDownloadJobTest, RefusesFileNamesThatLeaveTheFolder)
{
    // A parent path, a path with a subfolder, the parent folder itself and an empty name: none of
    // them is a plain file name inside the target folder.
    for (const char *name : {"../escape", "a/b", "..", ""}) {
        const Observed run = Download(name, Fast());
        EXPECT_EQ(run.End, DownloadState::Failed) << name;
        // The refusal still has to arrive through finished, exactly once, or a caller waiting for
        // the signal would hang.
        EXPECT_EQ(run.FinishedSignals, 1) << name;
    }
    EXPECT_EQ(Server.Heads("../escape") + Server.Gets("../escape"), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(Temp.path()).filePath("../escape")));
}

TEST_F(FileDownloadJobTest, NamesAreEncodedInTheUrlAndStoredAsGiven)
{
    // The job is only built and never started, so the host in the address is not contacted.
    FileDownloadJob spaced("Game.U.1 2.zip", "https://h/d/", Temp.path(), Fast());
    EXPECT_EQ(spaced.Url(), "https://h/d/Game.U.1%202.zip");
    EXPECT_EQ(spaced.TargetPath(), QDir(Temp.path()).filePath("Game.U.1 2.zip"));
}

TEST_F(FileDownloadJobTest, DestroyingARunningJobNeitherWaitsNorCrashes)
{
    // The job lives on the heap so that reset() can destroy it in the middle of the five-second
    // transfer.
    auto job = std::make_unique<FileDownloadJob>("slow", Server.BaseUrl(), Temp.path(), Fast());
    job->start();
    // The first 100 ms let the job begin its work; destroying it straight after start() would test
    // much less.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    job.reset();
    QTimer::singleShot(300, &loop, &QEventLoop::quit); // the worker notices the cancel
    loop.exec();
    EXPECT_FALSE(QFile::exists(QDir(Temp.path()).filePath("slow")));
}

} // namespace
