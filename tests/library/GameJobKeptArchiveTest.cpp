// A whole archive kept across a stop between its download's end and its extraction's end (the
// launcher interrupted there by its exit or a logout, or killed with SIGKILL): the start's
// clean-up keeps it, the next job for it confirms with a size query that the server's file is
// still the same and extracts it without fetching its body; a changed file is fetched again;
// a refused archive, a cancel by the player and a success leave nothing.
#include "GameJobFixture.h"
#include "download/PartialDownload.h"
#include "library/FolderRemovalJob.h"
#include "library/GamePlacement.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <vector>

namespace {

using S = GameJobState;
using Headers = ScriptedReply::Headers;
const QByteArray Path = "/files/Game.zip";
const QStringList KeptWhole{"Game.zip", "Game.zip.part.resume"};

Headers WithETag(const QByteArray &etag)
{
    return {{"ETag", etag}, {"Accept-Ranges", "bytes"}};
}

QByteArray Number(qint64 n)
{
    return QByteArray::number(n);
}

enum class Road { Plain, Streamed };
enum class Stop { Interrupt, Kill };

// A check that ends only when cancelled: the launcher's end reaches it mid-way.
class UntilCancelledJob : public BackgroundJob {
    void Begin() override {}
    void StopWork() override { FinishSoon(JobEnd::Cancelled); }
};

class GameJobKeptArchiveTest : public GameJobFixture {
public:
    GameJobPlan PlanOn(GameJobKind kind, Road road) const
    {
        GameJobPlan plan = Plan(kind);
        plan.ExtractWhileDownloading = road == Road::Streamed;
        return plan;
    }

    // The replies of a first download of `archive` at `path`; on the streamed road the size
    // query and the archive's end come first.
    void ServeDownload(const QByteArray &archive, const Headers &validators, Road road, const QByteArray &path = Path)
    {
        const qint64 size = archive.size();
        if (road == Road::Streamed) {
            const qint64 endFrom = std::max<qint64>(size - 66 * 1024, 0);
            Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
            Peer.queueReply(path, ScriptedReply::Range(archive, endFrom,
                                                       "bytes " + Number(endFrom) + "-" + Number(size - 1) + "/"
                                                           + Number(size),
                                                       validators));
        }
        Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
        Peer.queueReply(path, ScriptedReply::File(archive, validators));
    }

    // A first job that stops once its download has ended, before its extraction has.
    void StopAtExtraction(GameJobKind kind, Road road, Stop stop, qint64 archiveBytes)
    {
        if (stop == Stop::Kill)
            return Kill(kind, road);
        GameJob job(PlanOn(kind, road));
        const Observed seen = Run(job, [](GameJob &j) {
            if (j.State() == S::Extracting)
                j.interrupt();
        });
        EXPECT_EQ(seen.End, JobEnd::Cancelled) << seen.Message.toStdString();
        EXPECT_EQ(job.StoppedDuring(), S::Extracting);
        EXPECT_EQ(job.KeptDownloadBytes(), archiveBytes);
    }

    // The same first job in a process of its own that kills itself with SIGKILL there.
    void Kill(GameJobKind kind, Road road)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy ended(&child, &QProcess::finished);
        child.start(QStringLiteral(QUORVEL_GAME_JOB_KILLED),
                    {Peer.origin(), Peer.authorityFile(), Root.path(),
                     kind == GameJobKind::Update ? "update" : "install", road == Road::Streamed ? "streamed" : "plain"});
        ASSERT_TRUE(ended.wait(120000)); // the peer answers while the spy waits
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.readAllStandardOutput(), "extracting\n");
    }

    // What the launcher's start does before any job: Temp goes but for what a later job
    // continues from (a stray file shows that it ran), and killed extractions' staging goes.
    void StartUpCleanUp()
    {
        ASSERT_TRUE(QDir().mkpath(Temp));
        QFile stray(Temp + "/stray.tmp");
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.close();
        FolderRemovalJob removal(Temp, Root.path());
        removal.setKeep(&PartialDownload::IsKeptForResume);
        std::optional<JobEnd> end;
        StartAndWait(removal, &FolderRemovalJob::finished, [&](JobEnd e, const QString &) { end = e; });
        ASSERT_EQ(end, JobEnd::Succeeded);
        GamePlacement::RemoveStaleStaging(Games.toStdString());
    }

    QStringList TempFiles() const { return QDir(Temp).entryList(QDir::Files | QDir::Hidden); }

    void StartOver()
    {
        QDir(Temp).removeRecursively();
        QDir(Games).removeRecursively();
        Peer.clearQueuedReplies();
        Peer.clearRequests();
    }
};

TEST_F(GameJobKeptArchiveTest, AnArchiveStoppedBeforeItsExtractionEndedIsExtractedNextWithoutItsBody)
{
    struct Case {
        const char *name;
        GameJobKind kind;
        Road road;
        Stop stop;
    };
    const std::vector<Case> cases = {
        {"install interrupted", GameJobKind::Install, Road::Plain, Stop::Interrupt},
        {"install killed", GameJobKind::Install, Road::Plain, Stop::Kill},
        {"streamed install killed after the last byte", GameJobKind::Install, Road::Streamed, Stop::Kill},
        {"update interrupted", GameJobKind::Update, Road::Plain, Stop::Interrupt},
        {"streamed update killed after the last byte", GameJobKind::Update, Road::Streamed, Stop::Kill},
    };
    const QByteArray program = ZipFixture::Text(600000, 'p');
    const QByteArray archive = Archive({{"Game.exe", program, S_IFREG | 0755, true},
                                        {"data/level.txt", ZipFixture::Text(200000, 'l'), {}},
                                        {"zz-last.txt", "the last entry", {}}});
    const Headers validators = WithETag("\"v1\"");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        if (c.kind == GameJobKind::Update)
            InstallOldGame();
        ServeDownload(archive, validators, c.road);
        StopAtExtraction(c.kind, c.road, c.stop, archive.size());
        EXPECT_EQ(TempFiles(), KeptWhole);
        if (c.stop == Stop::Interrupt && c.kind == GameJobKind::Update) {
            EXPECT_EQ(Read(GameFolder + "/old.txt"), "old game");
        }

        StartUpCleanUp();
        EXPECT_EQ(TempFiles(), KeptWhole);

        Peer.clearRequests();
        Peer.queueReply(Path, ScriptedReply::SizeOnly(archive.size(), validators));
        Peer.setReply(Path, ScriptedReply::File(archive, validators)); // what a fetch would get
        GameJob next(PlanOn(c.kind, c.road));
        const Observed seen = Run(next);

        ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
        EXPECT_EQ(seen.States, (std::vector<S>{S::Downloading, S::Extracting, S::CleaningUp, S::Done}));
        const QList<RecordedRequest> asked = Peer.requestsTo(Path);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].method, "HEAD");
        EXPECT_EQ(Peer.bodyBytesSent(Path), 0);
        EXPECT_EQ(next.DownloadDetails().Received, archive.size());
        EXPECT_TRUE(Read(GameFolder + "/Game.exe") == program);
        EXPECT_EQ(Read(GameFolder + "/zz-last.txt"), "the last entry");
        EXPECT_FALSE(QFileInfo::exists(Temp)); // extracted: the archive and its record went
    }
}

// The size query tells a kept archive from the server's file of now: another validator or
// another length, and the kept one goes for the whole new file.
TEST_F(GameJobKeptArchiveTest, AKeptArchiveWhoseServerFileChangedIsFetchedAgain)
{
    const QByteArray keptProgram = ZipFixture::Text(300000, '1');
    const QByteArray newProgram = ZipFixture::Text(300000, '2');
    const QByteArray longerProgram = ZipFixture::Text(300100, '3');
    const QByteArray kept = Archive({{"Game.exe", keptProgram, {}, true}});
    const QByteArray sameLength = Archive({{"Game.exe", newProgram, {}, true}});
    const QByteArray longer = Archive({{"Game.exe", longerProgram, {}, true}});
    ASSERT_EQ(sameLength.size(), kept.size());
    const Headers dated{{"Last-Modified", "Tue, 15 Dec 2026 10:00:00 GMT"}, {"Accept-Ranges", "bytes"}};
    const Headers redated{{"Last-Modified", "Wed, 16 Dec 2026 08:30:00 GMT"}, {"Accept-Ranges", "bytes"}};
    struct Case {
        const char *name;
        Headers keptWith;
        QByteArray now;
        Headers nowWith;
        QByteArray program;
    };
    const std::vector<Case> cases = {
        {"another ETag, the same length", WithETag("\"v1\""), sameLength, WithETag("\"v2\""), newProgram},
        {"the same ETag, another length", WithETag("\"v1\""), longer, WithETag("\"v1\""), longerProgram},
        {"another date, the same length", dated, sameLength, redated, newProgram},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        ServeDownload(kept, c.keptWith, Road::Plain);
        StopAtExtraction(GameJobKind::Install, Road::Plain, Stop::Interrupt, kept.size());
        StartUpCleanUp();
        ASSERT_EQ(TempFiles(), KeptWhole);

        Peer.clearRequests();
        Peer.queueReply(Path, ScriptedReply::SizeOnly(c.now.size(), c.nowWith));
        Peer.queueReply(Path, ScriptedReply::File(c.now, c.nowWith));
        GameJob next(PlanOn(GameJobKind::Install, Road::Streamed));
        const Observed seen = Run(next);

        ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
        const QList<RecordedRequest> asked = Peer.requestsTo(Path);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[1].method, "GET");
        EXPECT_EQ(asked[1].header("range"), QByteArray());
        EXPECT_EQ(Peer.bodyBytesSent(Path), c.now.size());
        EXPECT_TRUE(Read(GameFolder + "/Game.exe") == c.program);
        EXPECT_FALSE(QFileInfo::exists(Temp));
    }
}

// What is refused or cancelled is not kept: an archive the extraction refuses (on either road,
// or kept by an earlier job and refused by the next), and an extraction the player cancels.
TEST_F(GameJobKeptArchiveTest, NothingIsKeptOfARefusedArchiveOrACancelledExtraction)
{
    const QByteArray archive = Archive({{"Game.exe", ZipFixture::Text(400000, 'r'), {}, true},
                                        {"zz-last.txt", "the last entry", {}, true}});
    QByteArray damaged = archive;
    const qsizetype at = damaged.indexOf("the last entry");
    ASSERT_GT(at, 0);
    damaged[at] = 'T'; // its CRC no longer matches: found at the very end
    const Headers validators = WithETag("\"v1\"");
    struct Case {
        const char *name;
        QByteArray served;
        Road road;
        bool keptByAnEarlierJob;
        std::int64_t maxUnpackedBytes;
        bool cancelInExtraction;
        JobEnd end;
    };
    const std::vector<Case> cases = {
        {"unpacks beyond its bound", archive, Road::Plain, false, 1000, false, JobEnd::Failed},
        {"damaged, found after the streamed download", damaged, Road::Streamed, false, -1, false, JobEnd::Failed},
        {"kept, then refused by the next job", archive, Road::Plain, true, 1000, false, JobEnd::Failed},
        {"cancelled by the player", archive, Road::Plain, false, -1, true, JobEnd::Cancelled},
        {"kept, then cancelled by the player", archive, Road::Plain, true, -1, true, JobEnd::Cancelled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        ServeDownload(c.served, validators, c.road);
        if (c.keptByAnEarlierJob) {
            StopAtExtraction(GameJobKind::Install, c.road, Stop::Interrupt, c.served.size());
            ASSERT_EQ(TempFiles(), KeptWhole);
            Peer.queueReply(Path, ScriptedReply::SizeOnly(c.served.size(), validators));
        }
        GameJobPlan plan = PlanOn(GameJobKind::Install, c.road);
        plan.MaxUnpackedBytes = c.maxUnpackedBytes;
        GameJob job(plan);
        const Observed seen = Run(job, [&](GameJob &j) {
            if (c.cancelInExtraction && j.State() == S::Extracting)
                j.cancel();
        });

        EXPECT_EQ(seen.End, c.end) << seen.Message.toStdString();
        EXPECT_EQ(job.StoppedDuring(), S::Extracting);
        EXPECT_EQ(job.KeptDownloadBytes(), 0);
        EXPECT_FALSE(QFileInfo::exists(Temp)) << TempFiles().join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(GameFolder));
    }
}

// The launcher's installer goes through the same job: one kept across a stop in its check is
// checked again before it may run, without a fetch; once checked it is no longer kept (it
// runs next, and the next start removes it); one the check refuses goes at once.
TEST_F(GameJobKeptArchiveTest, AKeptInstallerIsCheckedAgainBeforeItRuns)
{
    const QByteArray installer = ZipFixture::Text(200000, 'i');
    const QByteArray path = "/files/Setup.bin";
    const Headers validators = WithETag("\"s1\"");
    const QStringList keptInstaller{"Setup.bin", "Setup.bin.part.resume"};
    const auto planFor = [this](std::function<BackgroundJob *(const QString &)> check) {
        GameJobPlan plan = Plan(GameJobKind::LauncherUpdate);
        plan.ArchiveName = "Setup.bin";
        plan.CheckDownload = std::move(check);
        return plan;
    };
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        StartOver();
        ServeDownload(installer, validators, Road::Plain, path);
        GameJob first(planFor([](const QString &) { return new UntilCancelledJob; }));
        const Observed stopped = Run(first, [](GameJob &j) {
            if (j.State() == S::Verifying)
                j.interrupt();
        });
        EXPECT_EQ(stopped.End, JobEnd::Cancelled);
        EXPECT_EQ(first.KeptDownloadBytes(), installer.size());
        StartUpCleanUp();
        ASSERT_EQ(TempFiles(), keptInstaller);

        Peer.clearRequests();
        Peer.queueReply(path, ScriptedReply::SizeOnly(installer.size(), validators));
        Peer.setReply(path, ScriptedReply::File(installer, validators));
        QStringList checked;
        GameJob next(planFor([&](const QString &file) -> BackgroundJob * {
            checked.append(QFileInfo(file).fileName());
            return new ContentCheckJob(file, accepted ? installer : QByteArray("another installer"));
        }));
        const Observed seen = Run(next);

        EXPECT_EQ(seen.End, accepted ? JobEnd::Succeeded : JobEnd::Failed) << seen.Message.toStdString();
        EXPECT_EQ(checked, QStringList{"Setup.bin"});
        EXPECT_EQ(Peer.requestsTo(path).size(), 1);
        EXPECT_EQ(Peer.bodyBytesSent(path), 0);
        if (accepted) {
            EXPECT_EQ(seen.States, (std::vector<S>{S::Downloading, S::Verifying, S::Done}));
            EXPECT_EQ(TempFiles(), QStringList{"Setup.bin"}); // what runs next, no longer kept
            StartUpCleanUp();
        }
        EXPECT_FALSE(QFileInfo::exists(Temp));
    }
}

} // namespace
