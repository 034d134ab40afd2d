// GameJob on real folders against a local HTTPS peer: the steps of install, update, delete and
// the launcher's update, a failure in each step, and a cancel in each step.
#include "GameJobFixture.h"
#include "library/GameRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

using GameJobTest = GameJobFixture;
using S = GameJobState;

TEST_F(GameJobTest, InstallDownloadsExtractsAndCleansUp)
{
    const QByteArray program = ZipFixture::Text(400000, 'g');
    const QByteArray archive = Archive({{"Game.exe", program, S_IFREG | 0755}, {"data/level.txt", "one", {}}});
    Serve(archive);
    GameJob job(Plan(GameJobKind::Install));

    const Observed seen = Run(job);

    ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
    EXPECT_EQ(seen.FinishedSignals, 1);
    EXPECT_EQ(seen.States, (std::vector<S>{S::Downloading, S::Extracting, S::CleaningUp, S::Done}));
    EXPECT_EQ(job.StoppedDuring(), S::Idle);
    EXPECT_EQ(Read(GameFolder + "/Game.exe"), program);
    EXPECT_EQ(Read(GameFolder + "/data/level.txt"), "one");
    EXPECT_FALSE(QFileInfo::exists(Temp));
    EXPECT_FALSE(job.CleanUpProblem());
    // The download's bytes, then the extraction's, each ending at the archive's size.
    ASSERT_FALSE(seen.Reports.empty());
    EXPECT_EQ(seen.Reports.back().Done, archive.size());
    EXPECT_EQ(seen.Reports.back().Total, archive.size());
    EXPECT_EQ(job.DownloadDetails().Received, archive.size());
}

TEST_F(GameJobTest, UpdateReplacesTheGameAndKeepsItWholeWhenTheArchiveIsDamaged)
{
    InstallOldGame();
    const QByteArray damaged = Archive({{"Game.exe", ZipFixture::Text(200000, 'n'), {}}}).left(300);
    Serve(damaged);
    GameJob broken(Plan(GameJobKind::Update));
    const Observed failed = Run(broken);
    EXPECT_EQ(failed.End, JobEnd::Failed);
    EXPECT_EQ(failed.FinishedSignals, 1);
    EXPECT_EQ(broken.StoppedDuring(), S::Extracting);
    EXPECT_EQ(failed.States, (std::vector<S>{S::Downloading, S::Extracting, S::CleaningUp, S::Failed}));
    EXPECT_TRUE(failed.Message.isEmpty()) << failed.Message.toStdString();
    ASSERT_TRUE(broken.ExtractionFailed());
    EXPECT_EQ(broken.ExtractionFailed()->Fault, ExtractionFault::ArchiveDamaged);
    EXPECT_EQ(broken.ExtractionFailed()->Mode, ExtractionMode::Update);
    EXPECT_EQ(broken.ExtractionFailed()->Folder, "Game");
    EXPECT_EQ(Read(GameFolder + "/old.txt"), "old game");
    EXPECT_FALSE(QFileInfo::exists(Temp));

    Serve(Archive({{"Game.exe", "new", {}}}));
    GameJob update(Plan(GameJobKind::Update));
    ASSERT_EQ(Run(update).End, JobEnd::Succeeded);
    EXPECT_EQ(Read(GameFolder + "/Game.exe"), "new");
    EXPECT_FALSE(QFileInfo::exists(Temp));
}

TEST_F(GameJobTest, DeleteRemovesTheGameNoSoonerThanItsMinimumTime)
{
    InstallOldGame();
    // A delete downloads nothing, so Temp is made by hand to give the clean-up something to
    // remove.
    ASSERT_TRUE(QDir().mkpath(Temp));
    GameJobPlan plan = Plan(GameJobKind::Delete);
    plan.MinimumRemovalTime = 300ms;
    GameJob job(plan);
    QElapsedTimer clock;
    // Started before the job, so the measured time is never shorter than the job's own; a removal
    // that took 5 ms must still be held back to 300 ms.
    clock.start();

    const Observed seen = Run(job);

    EXPECT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(seen.States, (std::vector<S>{S::Removing, S::CleaningUp, S::Done}));
    EXPECT_FALSE(QFileInfo::exists(GameFolder));
    EXPECT_TRUE(QFileInfo::exists(Games));
    EXPECT_FALSE(QFileInfo::exists(Temp));
    // A delete has to work without the network.
    EXPECT_TRUE(Peer.requests().isEmpty());
}

TEST_F(GameJobTest, LauncherUpdateChecksTheDownloadAndKeepsOnlyAnAcceptedOne)
{
    const QByteArray installer = "signed installer";
    Peer.setReply("/files/Setup.bin", ScriptedReply::Text(installer));
    // The served file is the same in both rounds; only the expected bytes differ, so the first
    // round is accepted and the second is rejected by the check alone.
    for (const QByteArray &expected : {installer, QByteArray("another installer")}) {
        const bool accepted = expected == installer;
        GameJobPlan plan = Plan(GameJobKind::LauncherUpdate);
        plan.ArchiveName = "Setup.bin";
        // Captures the expected bytes by value, so the plan's copy does not depend on the loop
        // variable. The check job is created only when the path of the downloaded file is known.
        plan.CheckDownload = [expected](const QString &file) { return new ContentCheckJob(file, expected); };
        GameJob job(plan);

        const Observed seen = Run(job);

        if (accepted) {
            EXPECT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
            // No CleaningUp here: the accepted file is the result of the job and has to outlive
            // it.
            EXPECT_EQ(seen.States, (std::vector<S>{S::Downloading, S::Verifying, S::Done}));
            EXPECT_EQ(Read(job.ArchivePath()), installer); // what runs next
        } else {
            EXPECT_EQ(seen.End, JobEnd::Failed);
            // The check job's own message reaches the caller unchanged, without a prefix naming
            // the job.
            EXPECT_EQ(seen.Message, "not the file");
            EXPECT_EQ(job.StoppedDuring(), S::Verifying);
            EXPECT_FALSE(QFileInfo::exists(Temp));
        }
    }
}

// A failure in each step ends the job once, says why, and leaves no Temp folder and no
// half-made game.
TEST_F(GameJobTest, AFailureInEachStepEndsTheJobCleanly)
{
    struct Case {
        const char *name;
        GameJobKind kind;
        std::function<void(GameJobTest &, GameJobPlan &)> arrange;
        S stoppedDuring;
        std::optional<ExtractionFault> extraction; // none: a download's or a removal's failure
    };
    const std::vector<Case> cases = {
        {"download refused", GameJobKind::Install,
         [](GameJobTest &t, GameJobPlan &) { t.Peer.setReply("/files/Game.zip", ScriptedReply::Text("gone", 404)); },
         S::Downloading, std::nullopt},
        {"not an archive", GameJobKind::Install,
         [](GameJobTest &t, GameJobPlan &) { t.Serve("this is not a zip archive at all"); }, S::Extracting,
         ExtractionFault::ArchiveDamaged},
        {"unpacks beyond its bound", GameJobKind::Install,
         [](GameJobTest &t, GameJobPlan &plan) {
             t.Serve(t.Archive({{"big.bin", ZipFixture::Text(300000, 'b'), {}}}));
             plan.MaxUnpackedBytes = 1000;
         },
         S::Extracting, ExtractionFault::UnpacksTooLarge},
        {"game folder outside Games", GameJobKind::Delete,
         [](GameJobTest &, GameJobPlan &plan) { plan.GameFolderName = "../elsewhere"; }, S::Removing, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Temp).removeRecursively();
        QDir(Games).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Root.filePath("elsewhere")));
        GameJobPlan plan = Plan(c.kind);
        c.arrange(*this, plan);
        GameJob job(plan);

        const Observed seen = Run(job);

        EXPECT_EQ(seen.End, JobEnd::Failed);
        EXPECT_EQ(seen.FinishedSignals, 1);
        EXPECT_EQ(job.State(), S::Failed);
        EXPECT_EQ(job.StoppedDuring(), c.stoppedDuring);
        if (c.extraction) {
            EXPECT_TRUE(seen.Message.isEmpty()) << seen.Message.toStdString();
            ASSERT_TRUE(job.ExtractionFailed());
            EXPECT_EQ(job.ExtractionFailed()->Fault, *c.extraction);
            EXPECT_EQ(job.ExtractionFailed()->Mode, ExtractionMode::Install);
            EXPECT_FALSE(job.DownloadFailed() || job.RemovalFailed());
        } else if (c.stoppedDuring == S::Removing) {
            EXPECT_TRUE(seen.Message.isEmpty()) << seen.Message.toStdString();
            ASSERT_TRUE(job.RemovalFailed());
            EXPECT_EQ(job.RemovalFailed()->Fault, RemovalFault::OutsideRoot);
            EXPECT_FALSE(job.DownloadFailed() || job.ExtractionFailed());
        } else {
            EXPECT_TRUE(seen.Message.isEmpty()) << seen.Message.toStdString();
            ASSERT_TRUE(job.DownloadFailed());
            EXPECT_EQ(job.DownloadFailed()->Fault, DownloadFault::HttpStatus);
            EXPECT_EQ(job.DownloadFailed()->Number, 404);
            EXPECT_TRUE(job.DownloadFailed()->File.endsWith(QStringLiteral("Game.zip")));
        }
        EXPECT_EQ(seen.States.end()[-2], S::CleaningUp);
        EXPECT_FALSE(QFileInfo::exists(Temp));
        EXPECT_FALSE(QFileInfo::exists(GameFolder));
        EXPECT_TRUE(QFileInfo::exists(Root.filePath("elsewhere")));
    }
}

// A Temp folder that cannot be removed is told, but the game is what the job says it is.
TEST_F(GameJobTest, ATempFolderLeftBehindDoesNotFailTheInstall)
{
    Serve(Archive({{"Game.exe", "game", {}}}));
    GameJobPlan plan = Plan(GameJobKind::Install);
    plan.WorkFolder = Games.toStdString(); // Temp does not lie inside it: its removal is refused
    GameJob job(plan);

    const Observed seen = Run(job);

    EXPECT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
    EXPECT_EQ(Read(GameFolder + "/Game.exe"), "game");
    ASSERT_TRUE(job.CleanUpProblem());
    EXPECT_EQ(job.CleanUpProblem()->Fault, RemovalFault::OutsideRoot);
}

// A cancel stops the download or the extraction (nothing installed, nothing left); once the
// game's folder is being removed, or only the clean-up remains, it is too late and the job
// ends as it would have.
TEST_F(GameJobTest, ACancelInEachStep)
{
    // Holds the state in which to cancel and what should follow. The expected end tells whether
    // that state still accepts a cancel: Cancelled if it does, Succeeded if it is too late.
    struct Case {
        const char *name;
        GameJobKind kind;
        S cancelIn;
        JobEnd end;
        bool gameFolderAfter;
    };
    const std::vector<Case> cases = {
        {"download", GameJobKind::Install, S::Downloading, JobEnd::Cancelled, false},
        {"extraction", GameJobKind::Install, S::Extracting, JobEnd::Cancelled, false},
        {"clean-up of an install", GameJobKind::Install, S::CleaningUp, JobEnd::Succeeded, true},
        {"removal", GameJobKind::Delete, S::Removing, JobEnd::Succeeded, false},
        {"clean-up of a delete", GameJobKind::Delete, S::CleaningUp, JobEnd::Succeeded, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Temp).removeRecursively();
        QDir(Games).removeRecursively();
        // The removal needs a game to remove; for an install the folder must start out absent so
        // that its presence afterwards means something.
        if (c.kind == GameJobKind::Delete)
            InstallOldGame();
        // With no answer the download cannot finish by itself, so its end is the work of the
        // cancel. The other cases need a real archive to get past the download.
        if (c.cancelIn == S::Downloading)
            Peer.setReply("/files/Game.zip", ScriptedReply::NoReply());
        else
            Serve(Archive({{"Game.exe", ZipFixture::Text(3000000, 'c'), {}}}));
        GameJob job(Plan(c.kind));

        // Cancels from inside the state signal, the earliest moment at which the state is visible.
        // A repeated signal in the same state cancels again, which must not produce a second end.
        const Observed seen = Run(job, [&](GameJob &j) {
            if (j.State() == c.cancelIn)
                j.cancel();
        });

        EXPECT_EQ(seen.End, c.end) << seen.Message.toStdString();
        EXPECT_EQ(seen.FinishedSignals, 1);
        // A cancel that came too late leaves no trace: the job reports Idle, like one that was not
        // cancelled.
        EXPECT_EQ(job.StoppedDuring(), c.end == JobEnd::Cancelled ? c.cancelIn : S::Idle);
        EXPECT_FALSE(QFileInfo::exists(Temp));
        EXPECT_EQ(QFileInfo::exists(GameFolder), c.gameFolderAfter);
    }
}

TEST_F(GameJobTest, ACancelBeforeTheStartEndsAtOnceWithoutARequest)
{
    GameJob job(Plan(GameJobKind::Install));
    int ends = 0;
    QObject::connect(&job, &GameJob::finished, [&](JobEnd end) {
        EXPECT_EQ(end, JobEnd::Cancelled);
        ++ends;
    });
    // The test runs no event loop of its own, so the end has to be signalled during these calls.
    // The calls that follow must add neither a second signal nor a request.
    job.cancel();
    job.start(); // too late: nothing starts
    job.cancel();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(job.State(), S::Cancelled);
    EXPECT_TRUE(Peer.requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp));
}

// A download stopped by the launcher's end or a lost connection: the clean-up spares its part
// (and nothing else of Temp), and the next install of the game fetches only the rest.
TEST_F(GameJobTest, TheNextInstallContinuesADownloadAnEarlierJobKept)
{
    const QByteArray archive = Archive({{"Game.exe", ZipFixture::Text(300000, 'x'), S_IFREG | 0755}});
    // Whole-number division: an archive of 1001 bytes would be cut after 500, and the next job
    // would ask for byte 500 onwards, since offsets count from 0.
    const qint64 half = archive.size() / 2;
    // The ETag identifies the version of the file, so a later request can tell that the kept part
    // still belongs to it; Accept-Ranges says that the rest can be asked for alone.
    const ScriptedReply::Headers validators{{"ETag", "\"v1\""}, {"Accept-Ranges", "bytes"}};
    const QByteArray path = "/files/Game.zip";
    // In name order, because entryList() sorts by name unless told otherwise and the lists are
    // compared as they stand.
    const QStringList kept{"Game.zip.part", "Game.zip.part.resume"};

    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted while a retry waits" : "the connection stays lost");
        ASSERT_TRUE(QDir().mkpath(Temp));
        // An unrelated file that the clean-up must remove even while it spares the partial
        // download.
        QFile stray(Temp + "/stray.tmp");
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.close();
        // The replies are used in order: first the size, then a body that breaks off half-way.
        Peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
        Peer.queueReply(path, ScriptedReply::File(archive, validators, half));
        GameJobPlan plan = Plan(GameJobKind::Install);
        plan.ExtractWhileDownloading = false; // the replies below are those of a plain download
        // The one allowed retry waits 60 seconds, which leaves the job resting in that pause when
        // the interrupt comes. In the other round there is no retry and the lost connection fails
        // the job.
        if (interrupted) {
            plan.Download.MaxRetries = 1;
            plan.Download.FirstRetryPause = 60s;
        }
        GameJob first(plan);
        bool sawRetrying = false;
        const Observed stopped = Run(first, [&](GameJob &j) {
            // Waiting for a retry is not a state of its own, so it is asked for on each state
            // signal.
            if (j.DownloadRetrying()) {
                sawRetrying = true;
                j.interrupt();
            }
        });
        EXPECT_EQ(stopped.End, interrupted ? JobEnd::Cancelled : JobEnd::Failed) << stopped.Message.toStdString();
        EXPECT_EQ(sawRetrying, interrupted);
        EXPECT_EQ(first.StoppedDuring(), S::Downloading);
        EXPECT_EQ(first.KeptDownloadBytes(), half);
        EXPECT_EQ(QDir(Temp).entryList(QDir::Files), kept);
        EXPECT_FALSE(QFileInfo::exists(GameFolder));

        // Forgets the first job's requests, so the index used below counts from the start of the
        // next job.
        Peer.clearRequests();
        Peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
        // The content range names the first byte, the last byte and the size: for 1000 bytes cut
        // at 500 it reads "bytes 500-999/1000".
        Peer.queueReply(path, ScriptedReply::Range(archive, half,
                                                   "bytes " + QByteArray::number(half) + "-"
                                                       + QByteArray::number(archive.size() - 1) + "/"
                                                       + QByteArray::number(archive.size()),
                                                   validators));
        GameJobPlan nextPlan = Plan(GameJobKind::Install);
        nextPlan.ExtractWhileDownloading = false;
        GameJob next(nextPlan);
        const Observed installed = Run(next);
        ASSERT_EQ(installed.End, JobEnd::Succeeded) << installed.Message.toStdString();
        // The second request is the one that fetches the body. value() gives an empty request when
        // there is none, so a missing one fails the comparison instead of reading outside the
        // list.
        EXPECT_EQ(Peer.requestsTo(path).value(1).header("range"), "bytes=" + QByteArray::number(half) + "-");
        EXPECT_TRUE(QFileInfo::exists(GameFolder + "/Game.exe"));
        EXPECT_FALSE(QFileInfo::exists(Temp));
        ASSERT_TRUE(QDir(GameFolder).removeRecursively());
    }
}

// A server that serves ranges: the archive's end first, the extraction beside the download;
// the game goes into place once the whole file has arrived. A download that starts the file
// anew under it falls back to extracting the whole file; a damaged entry at the very end
// leaves the old game whole.
TEST_F(GameJobTest, ExtractsWhileDownloadingWhereTheServerServesRanges)
{
    QByteArray noise(400 * 1024, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    const std::vector<ZipEntrySpec> entries{{"Game.exe", noise, S_IFREG | 0755, true},
                                            {"data/level.txt", ZipFixture::Text(200000, 'l'), {}},
                                            {"zz-last.txt", "the last entry", {}}};
    const QByteArray archive = Archive(entries);
    const qint64 size = archive.size();
    const qint64 endFrom = size - 66 * 1024;
    const ScriptedReply::Headers validators{{"ETag", "\"v1\""}, {"Accept-Ranges", "bytes"}};
    const QByteArray path = "/files/Game.zip";
    const auto serveEnd = [&](const QByteArray &bytes) {
        Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
        Peer.queueReply(path, ScriptedReply::Range(bytes, endFrom,
                                                   "bytes " + QByteArray::number(endFrom) + "-"
                                                       + QByteArray::number(size - 1) + "/" + QByteArray::number(size),
                                                   validators));
    };

    // Installed: the end, then the whole file, in four requests.
    serveEnd(archive);
    Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
    Peer.queueReply(path, ScriptedReply::File(archive, validators));
    GameJob install(Plan(GameJobKind::Install));
    Observed seen = Run(install);
    ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
    EXPECT_EQ(seen.States, (std::vector<S>{S::Downloading, S::Extracting, S::CleaningUp, S::Done}));
    QList<RecordedRequest> requests = Peer.requestsTo(path);
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[1].header("range"), "bytes=" + QByteArray::number(endFrom) + "-");
    EXPECT_EQ(requests[3].header("range"), QByteArray());
    EXPECT_TRUE(Read(GameFolder + "/Game.exe") == noise);
    EXPECT_EQ(Read(GameFolder + "/zz-last.txt"), "the last entry");
    EXPECT_FALSE(QFileInfo::exists(Temp));

    // The connection drops half-way and the retry must start the file anew (the server no
    // longer serves ranges): the extraction beside it gives way to the whole file's.
    Peer.clearRequests();
    ASSERT_TRUE(QDir(GameFolder).removeRecursively());
    serveEnd(archive);
    Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
    Peer.queueReply(path, ScriptedReply::File(archive, validators, size / 2));
    Peer.queueReply(path, ScriptedReply::SizeOnly(size, {}));
    Peer.queueReply(path, ScriptedReply::File(archive, {}));
    GameJobPlan retrying = Plan(GameJobKind::Install);
    retrying.Download.MaxRetries = 1;
    GameJob again(retrying);
    seen = Run(again);
    ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
    EXPECT_EQ(Peer.requestsTo(path).size(), 6);
    EXPECT_TRUE(Read(GameFolder + "/Game.exe") == noise);

    // An update whose last entry is damaged (its CRC no longer matches): found at the end,
    // nothing of it is installed.
    Peer.clearRequests();
    ASSERT_TRUE(QDir(GameFolder).removeRecursively());
    InstallOldGame();
    QByteArray damaged = archive;
    const qsizetype at = damaged.indexOf("the last entry");
    ASSERT_GT(at, 0);
    damaged[at] = 'T';
    serveEnd(damaged);
    Peer.queueReply(path, ScriptedReply::SizeOnly(size, validators));
    Peer.queueReply(path, ScriptedReply::File(damaged, validators));
    GameJob update(Plan(GameJobKind::Update));
    seen = Run(update);
    EXPECT_EQ(seen.End, JobEnd::Failed);
    ASSERT_TRUE(update.ExtractionFailed());
    EXPECT_EQ(update.ExtractionFailed()->Fault, ExtractionFault::EntryNotExtracted);
    EXPECT_EQ(update.ExtractionFailed()->Entry, "zz-last.txt");
    EXPECT_EQ(update.StoppedDuring(), S::Extracting);
    EXPECT_EQ(QDir(GameFolder).entryList(QDir::Files), QStringList{"old.txt"});
    EXPECT_EQ(QDir(Games).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Game"});
    EXPECT_FALSE(QFileInfo::exists(Temp));
}

} // namespace

namespace {

TEST_F(GameJobTest, AnInstallRecordsItsManifestAndAnUpdateMergesIntoIt)
{
    // Served with ranges and an ETag: the install extracts while it downloads.
    Peer.setReply("/files/Game.zip", ScriptedReply::ServedFile(Archive({{"Game.exe", "one", S_IFREG | 0755},
                                                                          {"data/level.txt", "level", {}}}),
                                                                 {{"ETag", "\"one\""}}));
    GameJobPlan install = Plan(GameJobKind::Install);
    install.GameVersion = "1.0";
    GameJob first(install);
    ASSERT_EQ(Run(first).End, JobEnd::Succeeded);
    auto loaded = GameRecord::LoadManifest(GameFolder.toStdString());
    ASSERT_TRUE(std::holds_alternative<GameManifest>(loaded));
    const GameManifest installed = std::get<GameManifest>(loaded);
    ASSERT_EQ(installed.Archives.size(), 1u);
    EXPECT_EQ(installed.Archives[0].Name, install.ArchiveName.toStdString());
    EXPECT_EQ(installed.Archives[0].Version, "1.0");
    EXPECT_EQ(installed.Archives[0].Validators.ETag, "\"one\""); // the download's validators
    ASSERT_EQ(installed.Files.size(), 2u);
    EXPECT_EQ(installed.Files[0].Path, "Game.exe");
    EXPECT_EQ(installed.Files[0].Mode, 0755u);

    Serve(Archive({{"Game.exe", "two!", {}}, {"new.txt", "new", {}}})); // the whole file, no validator
    GameJobPlan update = Plan(GameJobKind::Update);
    update.GameVersion = "2.0";
    GameJob second(update);
    ASSERT_EQ(Run(second).End, JobEnd::Succeeded);
    loaded = GameRecord::LoadManifest(GameFolder.toStdString());
    ASSERT_TRUE(std::holds_alternative<GameManifest>(loaded));
    const GameManifest merged = std::get<GameManifest>(loaded);
    ASSERT_EQ(merged.Files.size(), 3u);
    EXPECT_EQ(merged.Files[0].Path, "data/level.txt"); // kept from the install
    EXPECT_EQ(merged.Files[1].Path, "Game.exe");
    EXPECT_EQ(merged.Files[1].Size, 4);
    EXPECT_EQ(merged.Archives[merged.Files[1].Archive].Version, "2.0");
    EXPECT_EQ(merged.Archives[merged.Files[0].Archive].Version, "1.0");
}

} // namespace

namespace {

ino_t InodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// An update from the whole archive is assembled beside the game (the installed files linked,
// the archive's over them) and comes in as one folder in one step: what a killed update left
// beside the game is cleared first and never reaches it, no file is removed (the archive may
// hold only the changed ones), the player's stay, and nothing is written into an installed
// file (another link to it keeps the old bytes).
TEST_F(GameJobTest, AnUpdateFromTheWholeArchiveComesInAsOneFolder)
{
    struct Case {
        const char *what;
        std::function<void(const QString &games)> leftover;
    } cases[] = {
        {"nothing beside the game", [](const QString &) {}},
        {"an assembly a kill cut",
         [](const QString &games) {
             ASSERT_TRUE(QDir().mkpath(games + "/Game.staging/data"));
             QFile stray(games + "/Game.staging/data/stray.txt");
             ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
             stray.write("half an update");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Games).removeRecursively();
        InstallOldGame();
        {
            QFile save(GameFolder + "/save.dat");
            ASSERT_TRUE(save.open(QIODevice::WriteOnly));
            save.write("the player's");
            QFile exe(GameFolder + "/Game.exe");
            ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
            exe.write("old exe");
        }
        const QString elsewhere = Games + "/../old-exe-elsewhere";
        QFile::remove(elsewhere);
        ASSERT_EQ(::link((GameFolder + "/Game.exe").toLocal8Bit().constData(), elsewhere.toLocal8Bit().constData()), 0);
        c.leftover(Games);
        const ino_t before = InodeOf(GameFolder);

        Serve(Archive({{"Game.exe", "new exe", {}}, {"data/level.txt", "level", {}}}));
        GameJob update(Plan(GameJobKind::Update));
        const Observed seen = Run(update);
        ASSERT_EQ(seen.End, JobEnd::Succeeded) << seen.Message.toStdString();
        EXPECT_EQ(Read(GameFolder + "/Game.exe"), "new exe");
        EXPECT_EQ(Read(GameFolder + "/data/level.txt"), "level");
        EXPECT_EQ(Read(GameFolder + "/old.txt"), "old game");
        EXPECT_EQ(Read(GameFolder + "/save.dat"), "the player's");
        EXPECT_FALSE(QFileInfo::exists(GameFolder + "/data/stray.txt"));
        EXPECT_EQ(Read(elsewhere), "old exe");
        EXPECT_NE(InodeOf(GameFolder), before); // a folder of its own, exchanged in
        EXPECT_EQ(QDir(Games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Game"});
        QFile::remove(elsewhere);
    }
}
