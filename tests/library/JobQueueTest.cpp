// The job list: one job at a time, keyed by game, each in its own folder below Temp; what a
// window reads of a job at each step; a stopped job's clean-up that holds up only its own key;
// and the parts an older launcher left directly in Temp, which the next job still continues.
#include "GameJobFixture.h"
#include "GameJobTestPlan.h"
#include "download/PartialDownload.h"
#include "download/SpeedLimit.h"
#include "library/JobListFile.h"
#include "library/JobQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <map>

using namespace std::chrono_literals;
using S = GameJobState;
using Q = QueuedJobState;

namespace {

class JobQueueTest : public GameJobFixture {
protected:
    PlayerFolders Folders{Root.path().toStdString()};
    JobQueue Queue{Folders};
    const JobKey First{GameId::FromRow(0), "Game"};
    const JobKey Second{GameId::FromRow(1), "Other"};
    std::vector<std::pair<GameJob *, JobEnd>> Ended;

    JobQueueTest()
    {
        QObject::connect(&Queue, &JobQueue::ended, [this](GameJob *job, JobEnd end, const QString &, bool) {
            Ended.emplace_back(job, end);
        });
    }

    GameJobPlan InstallPlan(const char *gameFolder) const
    {
        GameJobPlan plan = Plan(GameJobKind::Install);
        plan.GameFolderName = gameFolder;
        plan.ExtractWhileDownloading = false;
        return plan;
    }

    // Runs the event loop until `done` holds (generous: a busy machine is only slower).
    static bool WaitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(120s);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    bool HasEnded(GameJob *job) const
    {
        return std::any_of(Ended.begin(), Ended.end(), [job](const auto &e) { return e.first == job; });
    }

    // A served archive with its validator, big enough that a slow download can be paused
    // in the middle of it.
    QByteArray ServeResumable(const char *path = "/files/Game.zip", int bytes = 400000)
    {
        const QByteArray archive = Archive({{"Game.exe", ZipFixture::Text(bytes, 'x'), S_IFREG | 0755}});
        Peer.setReply(path, ScriptedReply::ServedFile(archive, {{"ETag", "\"v1\""}}));
        return archive;
    }

    // A plan whose download keeps to `limit` (bytes/s, read at every block: lifted later, it
    // runs at full speed).
    GameJobPlan SlowInstallPlan(const char *gameFolder, const std::shared_ptr<SpeedLimit> &limit) const
    {
        GameJobPlan plan = InstallPlan(gameFolder);
        plan.Download.Limit = limit;
        return plan;
    }

    static void Touch(const QString &path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

TEST_F(JobQueueTest, OneJobAtATimeKeyedByGameEachInItsOwnFolder)
{
    Serve(Archive({{"Game.exe", "game", S_IFREG | 0755}}));
    GameJob *first = Queue.Add(First, InstallPlan("Game"));
    GameJob *second = Queue.Add(Second, InstallPlan("Other"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Queue.Add(First, InstallPlan("Game")), nullptr); // the game has its job already
    EXPECT_EQ(Queue.StateOf(First), Q::Running);
    EXPECT_EQ(Queue.StateOf(Second), Q::Queued);
    EXPECT_EQ(second->State(), S::Idle);
    EXPECT_EQ(Queue.Running(), first);
    EXPECT_EQ(Queue.Newest(), second);

    // Each job downloads into Temp/<its key>/ and only there.
    QStringList downloadFolders;
    for (GameJob *job : {first, second})
        QObject::connect(job, &GameJob::stateChanged, [job, &downloadFolders] {
            if (job->State() == S::Extracting)
                downloadFolders << QFileInfo(job->ArchivePath()).dir().dirName();
        });

    ASSERT_TRUE(WaitFor([&] { return HasEnded(first); }));
    EXPECT_EQ(Queue.StateOf(First), Q::Done); // a finished job leaves the list
    EXPECT_EQ(Queue.Running(), second);
    EXPECT_EQ(Queue.StateOf(Second), Q::Running);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(second); }));

    EXPECT_EQ(downloadFolders, QStringList({"Game", "Other"}));
    ASSERT_EQ(Ended.size(), 2u);
    EXPECT_EQ(Ended[0], std::pair(first, JobEnd::Succeeded));
    EXPECT_EQ(Ended[1], std::pair(second, JobEnd::Succeeded));
    EXPECT_TRUE(Queue.Empty());
    EXPECT_FALSE(Queue.CleaningUp());
    EXPECT_TRUE(QFileInfo::exists(Games + "/Game/Game.exe"));
    EXPECT_TRUE(QFileInfo::exists(Games + "/Other/Game.exe"));
    EXPECT_FALSE(QFileInfo::exists(Temp)); // the last job's folder took the empty Temp along
}

// What a window shows of a job comes from the queue and the job alone: queued behind the
// start's clean-up, then each step, then gone from the list.
TEST_F(JobQueueTest, TheStateAJobShowsAtEachStep)
{
    Serve(Archive({{"Game.exe", "game", S_IFREG | 0755}}));
    Touch(Temp + "/stray.tmp");
    Queue.CleanUpTemp();
    GameJob *job = Queue.Add(First, InstallPlan("Game"));
    ASSERT_TRUE(job);
    EXPECT_EQ(Queue.StateOf(First), Q::Queued); // the clean-up runs
    EXPECT_TRUE(Queue.CleaningUp());
    std::vector<std::pair<Q, S>> seen;
    QObject::connect(job, &GameJob::stateChanged, [&] { seen.emplace_back(Queue.StateOf(First), job->State()); });

    ASSERT_TRUE(WaitFor([&] { return HasEnded(job); }));
    const std::vector<std::pair<Q, S>> expected{
        {Q::Running, S::Downloading}, {Q::Running, S::Extracting}, {Q::Running, S::CleaningUp}};
    std::vector<std::pair<Q, S>> steps;
    for (const auto &s : seen) // a step may report more than once (progress of its own)
        if (steps.empty() || steps.back() != s)
            if (s.second != S::Done)
                steps.push_back(s);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Queue.StateOf(First), Q::Done);
    EXPECT_FALSE(QFileInfo::exists(Temp + "/stray.tmp"));
}

// The player cancels a download: the job leaves the list at once, and the next job of another
// game starts before the cancelled one has cleaned up; a job of the same game waits for it.
TEST_F(JobQueueTest, AStoppedJobsCleanUpHoldsUpOnlyItsOwnGame)
{
    Peer.setReply("/files/Game.zip", ScriptedReply::NoReply());
    GameJob *cancelled = Queue.Add(First, InstallPlan("Game"));
    ASSERT_TRUE(WaitFor([&] { return Peer.requestsTo("/files/Game.zip").size() > 0; }));
    Queue.Stop(cancelled, false);
    EXPECT_EQ(Queue.StateOf(First), Q::Done);
    EXPECT_FALSE(cancelled->IsFinished()); // still stopping
    EXPECT_TRUE(Queue.CleaningUp());

    GameJob *other = Queue.Add(Second, InstallPlan("Other"));
    ASSERT_TRUE(other);
    EXPECT_EQ(Queue.StateOf(Second), Q::Running);
    EXPECT_NE(other->State(), S::Idle);
    Queue.Stop(other, false);

    GameJob *again = Queue.Add(First, InstallPlan("Game")); // its folder is still being cleaned
    ASSERT_TRUE(again);
    EXPECT_EQ(again->State(), S::Idle);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(cancelled); }));
    EXPECT_EQ(Queue.StateOf(First), Q::Running);
    Queue.Stop(again, false);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(again) && HasEnded(other); }));
    for (const auto &[job, end] : Ended)
        EXPECT_EQ(end, JobEnd::Cancelled);
    EXPECT_TRUE(Queue.Empty());
    EXPECT_FALSE(Queue.CleaningUp());
}

// A part, or a whole archive with its record, that the launcher before per-job folders left
// directly in Temp is found by the next job for that archive: the part is continued with a
// range, the whole archive is only confirmed.
TEST_F(JobQueueTest, WhatAnOlderLauncherKeptInTempIsUsedByTheNextJob)
{
    const QByteArray archive = Archive({{"Game.exe", ZipFixture::Text(300000, 'x'), S_IFREG | 0755}});
    const qint64 half = archive.size() / 2;
    const ScriptedReply::Headers validators{{"ETag", "\"v1\""}, {"Accept-Ranges", "bytes"}};
    const QByteArray path = "/files/Game.zip";

    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "a whole archive" : "a part");
        Peer.clearRequests();
        Ended.clear(); // the next job may reuse the freed address of the last one
        // The older layout: the job's temporary folder was Temp itself.
        ASSERT_TRUE(QDir().mkpath(Temp));
        QFile kept(Temp + (whole ? "/Game.zip" : "/Game.zip.part"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(whole ? archive : archive.left(half));
        kept.close();
        ASSERT_TRUE(PartialDownload::SaveRecord((Temp + "/Game.zip").toStdString(),
                                                PartValidators{archive.size(), "\"v1\"", ""}));

        // The start's clean-up of the new launcher spares them, the job moves them into its folder.
        Peer.queueReply(path, ScriptedReply::SizeOnly(archive.size(), validators));
        if (!whole)
            Peer.queueReply(path, ScriptedReply::Range(archive, half,
                                                       "bytes " + QByteArray::number(half) + "-"
                                                           + QByteArray::number(archive.size() - 1) + "/"
                                                           + QByteArray::number(archive.size()),
                                                       validators));
        Queue.CleanUpTemp();
        GameJob *next = Queue.Add(First, InstallPlan("Game"));
        ASSERT_TRUE(WaitFor([&] { return HasEnded(next); }));
        ASSERT_EQ(Ended.back().second, JobEnd::Succeeded);
        const auto requests = Peer.requestsTo(path);
        if (whole) {
            EXPECT_EQ(requests.size(), 1); // the size query alone
        } else {
            ASSERT_EQ(requests.size(), 2);
            EXPECT_EQ(requests.value(1).header("range"), "bytes=" + QByteArray::number(half) + "-");
        }
        EXPECT_TRUE(QFileInfo::exists(GameFolder + "/Game.exe"));
        EXPECT_TRUE(QDir(Temp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        ASSERT_TRUE(QDir(GameFolder).removeRecursively());
    }
}

// The start's clean-up spares in Temp and in every job folder what it always spared (a part
// with its record, a whole archive with its record), and nothing else.
TEST_F(JobQueueTest, TheStartsCleanUpSparesKeptDownloadsInEveryJobFolder)
{
    const PartValidators record{5, "\"v1\"", ""};
    for (const QString &folder : {Temp, Temp + "/Game", Temp + "/Other"})
        Touch(folder + "/stray.tmp");
    Touch(Temp + "/Game/Game.zip.part");
    ASSERT_TRUE(PartialDownload::SaveRecord((Temp + "/Game/Game.zip").toStdString(), record));
    Touch(Temp + "/Old.zip.part");
    ASSERT_TRUE(PartialDownload::SaveRecord((Temp + "/Old.zip").toStdString(), record));
    Touch(Temp + "/Other/Lonely.zip.part"); // no record: nothing to continue from
    ASSERT_TRUE(QFile::link(Root.path(), Temp + "/Linked"));

    Queue.CleanUpTemp();
    ASSERT_TRUE(WaitFor([&] { return !Queue.CleaningUp(); }));

    QStringList left;
    for (const QString &folder : {Temp, Temp + "/Game"})
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            left << QDir(Temp).relativeFilePath(folder + "/" + name);
    left.sort();
    EXPECT_EQ(left, QStringList({"Game", "Game/Game.zip.part", "Game/Game.zip.part.resume", "Old.zip.part",
                                 "Old.zip.part.resume"}));
    EXPECT_TRUE(QFileInfo::exists(Root.path())); // the link went, not what it points at
}

// Pause stops the download and keeps its part; the job stays listed, paused, in its place, and
// the relay sees no request while it is; resume continues the part with a range, and the game
// is installed whole.
TEST_F(JobQueueTest, PauseKeepsThePartAndResumeContinuesItWithARange)
{
    const QByteArray archive = ServeResumable();
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetBytesPerSecond(64 * 1024);
    GameJob *job = Queue.Add(First, SlowInstallPlan("Game", limit));
    ASSERT_TRUE(job);
    ASSERT_TRUE(WaitFor([&] { return job->DownloadDetails().Received > 0; }));
    EXPECT_FALSE(Queue.Pause(Second)); // not listed
    ASSERT_TRUE(Queue.Pause(First));
    EXPECT_EQ(Queue.StateOf(First), Q::Paused);
    EXPECT_FALSE(Queue.Pause(First)); // already
    ASSERT_TRUE(WaitFor([&] { return Queue.JobOf(First) == nullptr; })); // its download has stopped
    EXPECT_TRUE(Ended.empty()); // a pause is no end
    EXPECT_EQ(Queue.StateOf(First), Q::Paused);
    EXPECT_EQ(Queue.Listing(), (std::vector<ListedJob>{{"Game", GameJobKind::Install, ListedJobState::Paused}}));
    const qint64 kept = QFileInfo(Temp + "/Game/Game.zip.part").size();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, archive.size());
    const auto requestsWhilePaused = Peer.requestsTo("/files/Game.zip").size();
    QEventLoop idle;
    QTimer::singleShot(300, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(Peer.requestsTo("/files/Game.zip").size(), requestsWhilePaused);

    limit->SetBytesPerSecond(0);
    std::vector<GameJob *> watched;
    ASSERT_TRUE(Queue.Resume(First));
    EXPECT_FALSE(Queue.Resume(First));
    GameJob *resumed = Queue.JobOf(First);
    ASSERT_TRUE(resumed);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(resumed); }));
    EXPECT_EQ(Ended.back().second, JobEnd::Succeeded);
    const auto requests = Peer.requestsTo("/files/Game.zip");
    ASSERT_GE(requests.size(), 2);
    const QByteArray range = requests.last().header("range");
    ASSERT_TRUE(range.startsWith("bytes=")) << range.toStdString();
    EXPECT_GT(range.mid(6).split('-').value(0).toLongLong(), 0); // only the rest
    EXPECT_TRUE(QFileInfo::exists(Games + "/Game/Game.exe"));
    EXPECT_TRUE(Queue.Empty());
}

// A resume asked for while the paused download is still stopping gets its new job once it has.
TEST_F(JobQueueTest, AResumeWhileThePauseStillStopsContinuesAfterIt)
{
    ServeResumable();
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetBytesPerSecond(64 * 1024);
    GameJob *job = Queue.Add(First, SlowInstallPlan("Game", limit));
    ASSERT_TRUE(WaitFor([&] { return job->DownloadDetails().Received > 0; }));
    ASSERT_TRUE(Queue.Pause(First));
    ASSERT_TRUE(Queue.Resume(First));
    EXPECT_EQ(Queue.StateOf(First), Q::Queued);
    limit->SetBytesPerSecond(0);
    ASSERT_TRUE(WaitFor([&] { return Queue.JobOf(First) != job && Queue.JobOf(First); }));
    GameJob *resumed = Queue.JobOf(First);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(resumed); }));
    EXPECT_EQ(Ended.back().second, JobEnd::Succeeded);
    EXPECT_TRUE(QFileInfo::exists(Games + "/Game/Game.exe"));
}

// A queue of two: the second waits in line with its place, and its download starts as soon as
// the first has its archive, while the first is still extracting.
TEST_F(JobQueueTest, TheNextDownloadStartsWhileTheGameBeforeExtracts)
{
    ServeResumable("/files/Game.zip");
    ServeResumable("/files/Other.zip");
    GameJobPlan otherPlan = InstallPlan("Other");
    otherPlan.ArchiveName = "Other.zip";
    GameJob *first = Queue.Add(First, InstallPlan("Game"));
    GameJob *second = Queue.Add(Second, otherPlan);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Queue.PlaceOf(First), 1);
    EXPECT_EQ(Queue.PlaceOf(Second), 2);
    EXPECT_EQ(Queue.PlaceOf(JobKey{GameId::FromRow(5), "None"}), 0);
    std::optional<S> secondWhenFirstExtracts;
    int secondsPlace = 0;
    QObject::connect(first, &GameJob::stateChanged, [&] {
        if (first->State() == S::Extracting && !secondWhenFirstExtracts) {
            secondWhenFirstExtracts = second->State();
            secondsPlace = Queue.PlaceOf(Second);
        }
    });
    ASSERT_TRUE(WaitFor([&] { return HasEnded(first) && HasEnded(second); }));
    ASSERT_TRUE(secondWhenFirstExtracts);
    EXPECT_EQ(*secondWhenFirstExtracts, S::Downloading);
    EXPECT_EQ(secondsPlace, 1); // the first no longer counts: it has its archive
    for (const auto &[job, end] : Ended)
        EXPECT_EQ(end, JobEnd::Succeeded);
    EXPECT_TRUE(QFileInfo::exists(Games + "/Game/Game.exe"));
    EXPECT_TRUE(QFileInfo::exists(Games + "/Other/Game.exe"));
}

// The session ends (a logout, the exit): downloads stop keeping their parts and stay listed in
// their order; when it is back they continue, each from its part, one after the other.
TEST_F(JobQueueTest, HeldJobsContinueInTheirOrderWhenTheSessionIsBack)
{
    ServeResumable("/files/Game.zip");
    ServeResumable("/files/Other.zip");
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetBytesPerSecond(64 * 1024);
    GameJobPlan otherPlan = SlowInstallPlan("Other", limit);
    otherPlan.ArchiveName = "Other.zip";
    GameJob *first = Queue.Add(First, SlowInstallPlan("Game", limit));
    Queue.Add(Second, otherPlan);
    ASSERT_TRUE(WaitFor([&] { return first->DownloadDetails().Received > 0; }));
    Queue.HoldAll();
    EXPECT_EQ(Queue.StateOf(First), Q::Queued);
    EXPECT_EQ(Queue.StateOf(Second), Q::Queued);
    ASSERT_TRUE(WaitFor([&] { return Queue.JobOf(First) == nullptr; }));
    EXPECT_EQ(Queue.Running(), nullptr); // nothing starts while held
    EXPECT_EQ(Queue.Listing(), (std::vector<ListedJob>{{"Game", GameJobKind::Install, ListedJobState::Held},
                                                       {"Other", GameJobKind::Install, ListedJobState::Held}}));
    EXPECT_TRUE(Ended.empty());

    limit->SetBytesPerSecond(0);
    Queue.ContinueHeld();
    ASSERT_TRUE(WaitFor([&] { return Queue.Empty(); }));
    ASSERT_EQ(Ended.size(), 2u);
    for (const auto &[job, end] : Ended)
        EXPECT_EQ(end, JobEnd::Succeeded);
    EXPECT_GT(Peer.requestsTo("/files/Game.zip").last().header("range").mid(6).split('-').value(0).toLongLong(), 0);
    EXPECT_TRUE(QFileInfo::exists(Games + "/Other/Game.exe"));
}

// Cancel of a paused game takes it out of the list and its kept part with it; of a queued one,
// it goes before it ever starts and the one behind it moves up.
TEST_F(JobQueueTest, CancelTakesAPausedOrQueuedJobOut)
{
    ServeResumable("/files/Game.zip");
    auto limit = std::make_shared<SpeedLimit>();
    limit->SetBytesPerSecond(64 * 1024);
    GameJob *first = Queue.Add(First, SlowInstallPlan("Game", limit));
    GameJob *queued = Queue.Add(Second, InstallPlan("Other"));
    ASSERT_TRUE(WaitFor([&] { return first->DownloadDetails().Received > 0; }));
    Queue.Stop(Second, false);
    EXPECT_EQ(Queue.StateOf(Second), Q::Done);
    ASSERT_TRUE(WaitFor([&] { return HasEnded(queued); }));
    EXPECT_EQ(Queue.PlaceOf(First), 1);

    ASSERT_TRUE(Queue.Pause(First));
    ASSERT_TRUE(WaitFor([&] { return Queue.JobOf(First) == nullptr; }));
    ASSERT_TRUE(QFileInfo::exists(Temp + "/Game/Game.zip.part"));
    Queue.Stop(First, false);
    EXPECT_EQ(Queue.StateOf(First), Q::Done);
    EXPECT_TRUE(Queue.Empty());
    ASSERT_TRUE(WaitFor([&] { return !Queue.CleaningUp(); }));
    EXPECT_FALSE(QFileInfo::exists(Temp + "/Game"));
    // A paused job's next install starts anew.
    Peer.clearRequests();
    Ended.clear(); // the next job may reuse the freed address of an ended one
    limit->SetBytesPerSecond(0);
    GameJob *again = Queue.Add(First, SlowInstallPlan("Game", limit));
    ASSERT_TRUE(WaitFor([&] { return HasEnded(again); }));
    const auto requests = Peer.requestsTo("/files/Game.zip");
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.last().header("range").isEmpty());
}

// Only a download pauses: a delete is refused, and so is a job past its download.
TEST_F(JobQueueTest, OnlyADownloadPauses)
{
    Serve(Archive({{"Game.exe", "game", S_IFREG | 0755}}));
    GameJobPlan remove = Plan(GameJobKind::Delete);
    remove.GameFolderName = "Other";
    GameJob *install = Queue.Add(First, InstallPlan("Game"));
    Queue.Add(Second, remove);
    EXPECT_FALSE(Queue.Pause(Second));
    bool pausedPastDownload = true;
    QObject::connect(install, &GameJob::stateChanged, [&] {
        if (install->State() == S::Extracting)
            pausedPastDownload = Queue.Pause(First);
    });
    ASSERT_TRUE(WaitFor([&] { return Queue.Empty(); }));
    EXPECT_FALSE(pausedPastDownload);
    EXPECT_EQ(Ended.front().second, JobEnd::Succeeded);
}

} // namespace

namespace {

// After a kill: the launcher starts again with the job list it last wrote (one paused, the one
// that was downloading still queued, one that never started) and the parts both kept. Each
// continues from its own part and all three finish, with the extraction beside the download as
// the launcher runs it, and without.
TEST_F(JobQueueTest, AListReadAgainAfterAKillContinuesEachKeptPart)
{
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "extracting beside the download" : "extracting after the download");
        QTemporaryDir root;
        const PlayerFolders folders{root.path().toStdString()};
        const JobKey third{GameId::FromRow(2), "Third"};
        const std::vector<std::pair<JobKey, const char *>> games{
            {First, "Game"}, {Second, "Other"}, {third, "Third"}};
        auto plan = [&](const char *folder, const std::shared_ptr<SpeedLimit> &limit) {
            GameJobPlan p = SlowInstallPlan(folder, limit);
            p.ArchiveName = QString(folder) + ".zip";
            p.ExtractWhileDownloading = streamed;
            return p;
        };
        for (const auto &[key, folder] : games)
            ServeResumable(qPrintable(QStringLiteral("/files/%1.zip").arg(folder)), 600000);

        auto slow = std::make_shared<SpeedLimit>();
        slow->SetBytesPerSecond(64 * 1024);
        {
            JobQueue before(folders);
            for (const auto &[key, folder] : games)
                before.Add(key, plan(folder, slow));
            ASSERT_TRUE(before.Pause(third)); // held back: it has not started when the kill comes
            // The first pauses, the second runs until the kill (its download stops keeping
            // its part, as a killed one leaves it), the third never starts.
            for (const JobKey &key : {First, Second}) {
                ASSERT_TRUE(WaitFor([&] { return before.JobOf(key) && before.JobOf(key)->DownloadDetails().Received > 0; }));
                ASSERT_TRUE(before.Pause(key));
                ASSERT_TRUE(WaitFor([&] { return before.JobOf(key) == nullptr; }));
            }
            JobListFile list(folders.Root());
            list.Save({{"Game", GameJobKind::Install, ListedJobState::Paused},
                       {"Other", GameJobKind::Install, ListedJobState::Queued},
                       {"Third", GameJobKind::Install, ListedJobState::Queued}});
            list.Flush();
        }
        std::map<std::string, qint64> kept;
        for (const char *folder : {"Game", "Other"}) {
            kept[folder] = QFileInfo(root.filePath(QStringLiteral("Temp/%1/%1.zip.part").arg(folder))).size();
            ASSERT_GT(kept[folder], 0) << folder;
        }
        Peer.clearRequests();

        JobQueue after(folders);
        std::vector<JobEnd> ends;
        QObject::connect(&after, &JobQueue::ended, [&](GameJob *, JobEnd end, const QString &, bool) { ends.push_back(end); });
        JobListFile list(folders.Root());
        std::optional<std::vector<ListedJob>> listed;
        QObject::connect(&list, &JobListFile::loaded, [&](const std::vector<ListedJob> &jobs) { listed = jobs; });
        list.Load();
        ASSERT_TRUE(WaitFor([&] { return listed.has_value(); }));
        ASSERT_EQ(listed->size(), games.size());
        auto full = std::make_shared<SpeedLimit>();
        for (std::size_t i = 0; i < games.size(); ++i)
            ASSERT_TRUE(after.Add(games[i].first, plan(games[i].second, full), {}, (*listed)[i].How));
        EXPECT_EQ(after.StateOf(First), Q::Paused);
        ASSERT_TRUE(after.Resume(First));
        ASSERT_TRUE(WaitFor([&] { return after.Empty(); })) << "still listed: " << after.Listing().size();
        ASSERT_EQ(ends.size(), games.size());
        for (JobEnd end : ends)
            EXPECT_EQ(end, JobEnd::Succeeded);
        for (const auto &[key, folder] : games) {
            EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("Games/%1/Game.exe").arg(folder)))) << folder;
            // The whole archive's GET continues from the part kept, or starts at 0 for none.
            qint64 from = -1;
            for (const auto &request : Peer.requestsTo(QStringLiteral("/files/%1.zip").arg(folder).toUtf8())) {
                const QByteArray range = request.header("range");
                const qint64 start = range.isEmpty() ? 0 : range.mid(6).split('-').value(0).toLongLong();
                if (request.method == "GET" && (range.isEmpty() || range.endsWith('-')))
                    from = start;
            }
            EXPECT_EQ(from, kept.count(folder) ? kept[folder] : 0) << folder;
        }
    }
}

} // namespace
