#include "library/JobQueue.h"

#include "download/PartialDownload.h"
#include "library/FolderRemovalJob.h"
#include "platform/PathInside.h"

#include <algorithm>
#include <utility>

namespace {
// The launcher's own update: a name no catalog folder has (they never start with a dot).
constexpr const char *LauncherJobFolder = ".launcher";

QString Text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}
} // namespace

JobKey JobKey::OfGame(GameId id, const GameEntry &entry)
{
    return {id, entry.FolderName.toStdString()};
}

JobKey JobKey::Launcher()
{
    return {std::nullopt, LauncherJobFolder};
}

JobQueue::JobQueue(PlayerFolders folders, QObject *parent) : QObject(parent), Folders(std::move(folders)) {}

// Jobs still running go with the queue (they stop on their own threads, see BackgroundJob).
JobQueue::~JobQueue() = default;

GameJob *JobQueue::Add(const JobKey &key, GameJobPlan plan, const std::function<void(GameJob *)> &watch)
{
    const std::filesystem::path temp = Folders.Temp() / key.FolderName;
    if (key.FolderName.empty() || !IsPathInside(temp, Folders.Temp())
        || std::any_of(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Key == key; }))
        return nullptr;
    plan.TempFolder = temp;
    plan.OlderTempFolder = Folders.Temp();
    plan.WorkFolder = Folders.Root();
    plan.GamesFolder = Folders.Games();
    auto *job = new GameJob(std::move(plan), this);
    connect(job, &GameJob::finished, this,
            [this, job](JobEnd end, const QString &message) { JobFinished(job, end, message); });
    if (watch)
        watch(job);
    Listed.push_back({key, job, false});
    StartNext();
    return job;
}

QueuedJobState JobQueue::StateOf(const JobKey &key) const
{
    const auto it = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Key == key; });
    if (it == Listed.end())
        return QueuedJobState::Done;
    return it->Job == Running() ? QueuedJobState::Running : QueuedJobState::Queued;
}

GameJob *JobQueue::Running() const
{
    if (Listed.empty())
        return nullptr;
    GameJob *first = Listed.front().Job;
    return first->State() == GameJobState::Idle ? nullptr : first;
}

GameJob *JobQueue::Newest() const
{
    return Listed.empty() ? nullptr : Listed.back().Job;
}

std::optional<JobKey> JobQueue::KeyOf(const GameJob *job) const
{
    for (const Entry &e : Listed)
        if (e.Job == job)
            return e.Key;
    for (const Entry &e : Stopping)
        if (e.Job == job)
            return e.Key;
    return std::nullopt;
}

void JobQueue::Stop(GameJob *job, bool keepDownload)
{
    const auto it = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Job == job; });
    if (it == Listed.end())
        return;
    Entry stopped = *it;
    stopped.Stopped = true;
    Listed.erase(it);
    Stopping.push_back(stopped);
    if (keepDownload)
        job->interrupt();
    else
        job->cancel(); // a job not started yet ends here, at once
    StartNext();
}

void JobQueue::InterruptAll()
{
    while (!Listed.empty())
        Stop(Listed.back().Job, true);
}

void JobQueue::CleanUpTemp()
{
    if (TempRemoval)
        return;
    TempRemoval = new FolderRemovalJob(Text(Folders.Temp()), Text(Folders.Root()), this);
    TempRemoval->setKeep(&PartialDownload::IsKeptForResume); // a download to continue later
    TempRemoval->setKeepInSubfolders();                        // in every job's folder
    connect(TempRemoval, &FolderRemovalJob::finished, this, [this] {
        TempRemoval->deleteLater();
        TempRemoval = nullptr;
        StartNext();
    });
    TempRemoval->start();
}

bool JobQueue::CleaningUp() const
{
    return TempRemoval || !Stopping.empty();
}

bool JobQueue::FolderBusy(const JobKey &key) const
{
    return TempRemoval || std::any_of(Stopping.begin(), Stopping.end(), [&](const Entry &e) { return e.Key == key; });
}

// The first listed job starts once nothing cleans its folder; the others wait behind it.
void JobQueue::StartNext()
{
    if (Listed.empty())
        return;
    const Entry &first = Listed.front();
    if (first.Job->State() == GameJobState::Idle && !first.Job->IsFinished() && !FolderBusy(first.Key))
        first.Job->start();
}

void JobQueue::JobFinished(GameJob *job, JobEnd end, const QString &message)
{
    bool stopped = false;
    const auto listed = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Job == job; });
    if (listed != Listed.end()) {
        Listed.erase(listed);
    } else {
        const auto ending = std::find_if(Stopping.begin(), Stopping.end(), [&](const Entry &e) { return e.Job == job; });
        if (ending != Stopping.end())
            Stopping.erase(ending);
        stopped = true;
    }
    emit ended(job, end, message, stopped);
    job->deleteLater();
    StartNext();
}
