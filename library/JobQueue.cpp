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

GameJob *JobQueue::Add(const JobKey &key, GameJobPlan plan, const Watch &watch, ListedJobState how)
{
    const std::filesystem::path temp = Folders.Temp() / key.FolderName;
    if (key.FolderName.empty() || !IsPathInside(temp, Folders.Temp()) || Find(key))
        return nullptr;
    plan.TempFolder = temp;
    plan.OlderTempFolder = Folders.Temp();
    plan.WorkFolder = Folders.Root();
    plan.GamesFolder = Folders.Games();
    Listed.push_back({key, nullptr, false, std::move(plan), watch, how, false});
    GameJob *job = MakeJob(Listed.back());
    StartNext();
    emit listChanged();
    return job;
}

GameJob *JobQueue::MakeJob(Entry &entry)
{
    auto *job = new GameJob(entry.Plan, this);
    connect(job, &GameJob::finished, this,
            [this, job](JobEnd end, const QString &message) { JobFinished(job, end, message); });
    // The end of a download frees the line for the next job.
    connect(job, &GameJob::stateChanged, this, &JobQueue::StartNext);
    entry.Job = job;
    if (entry.Watcher)
        entry.Watcher(job);
    return job;
}

JobQueue::Entry *JobQueue::Find(const JobKey &key)
{
    const auto it = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Key == key; });
    return it == Listed.end() ? nullptr : &*it;
}

const JobQueue::Entry *JobQueue::Find(const JobKey &key) const
{
    return const_cast<JobQueue *>(this)->Find(key);
}

QueuedJobState JobQueue::StateOf(const JobKey &key) const
{
    const Entry *entry = Find(key);
    if (!entry)
        return QueuedJobState::Done;
    if (entry->How == ListedJobState::Paused)
        return QueuedJobState::Paused;
    if (entry->How == ListedJobState::Held || entry->Interrupted || !entry->Job || !entry->Job->IsStarted())
        return QueuedJobState::Queued;
    return QueuedJobState::Running;
}

GameJob *JobQueue::JobOf(const JobKey &key) const
{
    const Entry *entry = Find(key);
    return entry ? entry->Job : nullptr;
}

int JobQueue::PlaceOf(const JobKey &key) const
{
    int place = 0;
    for (const Entry &e : Listed) {
        if (!PastDownload(e))
            ++place;
        if (e.Key == key)
            return std::max(place, 1);
    }
    return 0;
}

GameJob *JobQueue::Running() const
{
    for (const Entry &e : Listed)
        if (e.Job && e.Job->IsStarted() && !e.Job->IsFinished() && !e.Interrupted)
            return e.Job;
    return nullptr;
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

std::vector<ListedJob> JobQueue::Listing() const
{
    std::vector<ListedJob> jobs;
    for (const Entry &e : Listed)
        jobs.push_back({e.Key.FolderName, e.Plan.Kind, e.How});
    return jobs;
}

void JobQueue::Stop(GameJob *job, bool keepDownload)
{
    if (const std::optional<JobKey> key = job ? KeyOf(job) : std::nullopt; key && JobOf(*key) == job)
        Stop(*key, keepDownload);
}

void JobQueue::Stop(const JobKey &key, bool keepDownload)
{
    const auto it = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Key == key; });
    if (it == Listed.end())
        return;
    Entry stopped = *it;
    Listed.erase(it);
    if (!stopped.Job) {
        // Paused or held with its download ended: only its kept part is left to go.
        if (!keepDownload)
            RemovePart(stopped);
    } else {
        stopped.Stopped = true;
        // A download already stopping for a pause keeps its part; a cancel drops it after.
        stopped.DiscardPart = stopped.Interrupted && !keepDownload;
        const bool stillStopping = stopped.Interrupted;
        Stopping.push_back(stopped);
        if (!stillStopping) {
            if (keepDownload)
                stopped.Job->interrupt();
            else
                stopped.Job->cancel(); // a job not started yet ends here, at once
        }
    }
    StartNext();
    emit listChanged();
}

// The folder of a job that no longer runs goes, kept part and all; the key's next job waits
// for it (it is counted among the stopping).
void JobQueue::RemovePart(const Entry &entry)
{
    auto *removal = new FolderRemovalJob(Text(Folders.Temp() / entry.Key.FolderName), Text(Folders.Root()), this);
    Entry removing = entry;
    removing.Job = nullptr;
    removing.Removal = removal;
    Stopping.push_back(removing);
    connect(removal, &FolderRemovalJob::finished, this, [this, removal] {
        const auto it = std::find_if(Stopping.begin(), Stopping.end(), [&](const Entry &e) { return e.Removal == removal; });
        if (it != Stopping.end())
            Stopping.erase(it);
        removal->deleteLater();
        StartNext();
    });
    removal->start();
}

void JobQueue::InterruptAll()
{
    while (!Listed.empty())
        Stop(Listed.back().Key, true);
}

// A job not started yet simply waits; a started one stops its download keeping the part, and
// its end (JobFinished) leaves the entry without a job until a new one is made.
void JobQueue::Interrupt(Entry &entry, ListedJobState how)
{
    entry.How = how;
    if (entry.Job && entry.Job->IsStarted() && !entry.Interrupted) {
        entry.Interrupted = true;
        entry.Job->interrupt();
    }
}

bool JobQueue::PastDownload(const Entry &entry) const
{
    if (!entry.Job || entry.Interrupted || !entry.Job->IsStarted())
        return false;
    switch (entry.Job->State()) {
    case GameJobState::Idle:
    case GameJobState::Downloading:
        return false;
    default:
        return true;
    }
}

bool JobQueue::Pause(const JobKey &key)
{
    Entry *entry = Find(key);
    if (!entry || entry->How == ListedJobState::Paused || entry->Plan.Kind == GameJobKind::Delete || PastDownload(*entry))
        return false;
    Interrupt(*entry, ListedJobState::Paused);
    StartNext();
    emit listChanged();
    return true;
}

bool JobQueue::Resume(const JobKey &key)
{
    Entry *entry = Find(key);
    if (!entry || entry->How != ListedJobState::Paused)
        return false;
    entry->How = ListedJobState::Queued;
    if (!entry->Job)
        MakeJob(*entry);
    StartNext();
    emit listChanged();
    return true;
}

void JobQueue::HoldAll()
{
    bool changed = false;
    for (Entry &e : Listed)
        if (e.How == ListedJobState::Queued && !PastDownload(e)) {
            Interrupt(e, ListedJobState::Held);
            changed = true;
        }
    if (changed)
        emit listChanged();
}

void JobQueue::ContinueHeld()
{
    bool changed = false;
    for (Entry &e : Listed)
        if (e.How == ListedJobState::Held) {
            e.How = ListedJobState::Queued;
            if (!e.Job)
                MakeJob(e);
            changed = true;
        }
    StartNext();
    if (changed)
        emit listChanged();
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

// A job holds the line while it may still transfer: started and not past its download (a
// delete and the launcher's check hold it to their end, as before).
bool JobQueue::HoldsTheLine(const Entry &entry) const
{
    if (!entry.Job || !entry.Job->IsStarted() || entry.Job->IsFinished())
        return false;
    if (entry.Interrupted)
        return false; // its download is stopping; what is left is its own folder's clean-up
    if (entry.Plan.Kind == GameJobKind::Delete || entry.Plan.Kind == GameJobKind::LauncherUpdate)
        return true;
    return !PastDownload(entry);
}

// The first listed job that waits starts once nothing else transfers and nothing cleans its
// folder; the others wait behind it, in their order.
void JobQueue::StartNext()
{
    for (const Entry &e : Listed)
        if (HoldsTheLine(e))
            return;
    for (const Entry &e : Listed) {
        if (e.How != ListedJobState::Queued || !e.Job || e.Job->IsStarted() || e.Job->IsFinished())
            continue;
        // Two jobs of the launcher are never beside each other on the same game folder; a
        // delete waits for every job before it.
        if (!FolderBusy(e.Key) && !(e.Plan.Kind == GameJobKind::Delete && Running()))
            e.Job->start();
        return;
    }
}

void JobQueue::JobFinished(GameJob *job, JobEnd end, const QString &message)
{
    const auto listed = std::find_if(Listed.begin(), Listed.end(), [&](const Entry &e) { return e.Job == job; });
    if (listed != Listed.end() && listed->Interrupted && end != JobEnd::Succeeded) {
        // Paused or held: the entry keeps its place without a job; one resumed meanwhile gets
        // its new job now, continuing from the part this one kept.
        listed->Interrupted = false;
        listed->Job = nullptr;
        if (listed->How == ListedJobState::Queued)
            MakeJob(*listed);
        job->deleteLater();
        StartNext();
        return;
    }
    bool stopped = false;
    if (listed != Listed.end()) {
        Listed.erase(listed);
    } else {
        const auto ending = std::find_if(Stopping.begin(), Stopping.end(), [&](const Entry &e) { return e.Job == job; });
        if (ending != Stopping.end()) {
            const Entry ended = *ending;
            Stopping.erase(ending);
            if (ended.DiscardPart)
                RemovePart(ended);
        }
        stopped = true;
    }
    emit ended(job, end, message, stopped);
    job->deleteLater();
    StartNext();
    emit listChanged();
}
