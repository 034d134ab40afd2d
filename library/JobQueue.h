// Every game job of the launcher, and its own update, in one list keyed by what it works on.
// One job runs at a time; a job added while another runs waits Queued behind it. Each job
// works in its own temporary folder, Temp/<key>/, so a job the player stopped cleans up its
// folder unseen while the next one, on another key, already runs; only a job of the same
// key waits for that clean-up (they share the folder that keeps a download's part). The
// start's clean-up of Temp holds every job until it is done, as it spares the kept parts.
// A finished job leaves the list; ended() tells what became of it.
#pragma once

#include "library/GameJob.h"
#include "library/PlayerFolders.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FolderRemovalJob;

enum class QueuedJobState { Queued, Running, Paused, Done };

struct JobKey {
    std::optional<GameId> Game; // the game worked on; none for the launcher's own update
    std::string FolderName;     // the job's folder below Temp/

    static JobKey OfGame(GameId id, const GameEntry &entry);
    static JobKey Launcher();
    bool operator==(const JobKey &other) const { return Game == other.Game; }
};

class JobQueue : public QObject {
    Q_OBJECT
public:
    explicit JobQueue(PlayerFolders folders, QObject *parent = nullptr);
    ~JobQueue() override;

    // Adds the job of `key` on the player's folders, with Temp/<key>/ as its temporary folder
    // (a part or a kept archive an older launcher left directly in Temp/ is moved there at its
    // start). Refused (nullptr) while a job of the same key is listed or when the key's folder
    // name would leave Temp. `watch` is called with the job before it can start (a job that
    // may run at once starts inside Add()), to connect to its signals.
    GameJob *Add(const JobKey &key, GameJobPlan plan, const std::function<void(GameJob *)> &watch = {});

    QueuedJobState StateOf(const JobKey &key) const;
    GameJob *Running() const;
    // The job added last and still listed (the one the player sees); nullptr when none.
    GameJob *Newest() const;
    std::optional<JobKey> KeyOf(const GameJob *job) const;
    bool Empty() const { return Listed.empty(); }

    // The player (or the end of the session) stops a listed job: it leaves the list at once
    // and ends unseen in its own folder; keepDownload keeps what a download fetched.
    void Stop(GameJob *job, bool keepDownload);
    // The launcher ends: every job stops and keeps what it fetched.
    void InterruptAll();

    // Clears Temp off the UI thread, sparing in each job folder (and in Temp itself) what is
    // kept for a later download; jobs wait Queued until it is done.
    void CleanUpTemp();
    // The start's clean-up or a stopped job's still runs.
    bool CleaningUp() const;

signals:
    // A job has ended and left the list; `stopped` when the player stopped it before.
    void ended(GameJob *job, JobEnd end, const QString &message, bool stopped);

private:
    struct Entry {
        JobKey Key;
        GameJob *Job = nullptr;
        bool Stopped = false;
    };

    void StartNext();
    bool FolderBusy(const JobKey &key) const;
    void JobFinished(GameJob *job, JobEnd end, const QString &message);

    PlayerFolders Folders;
    std::deque<Entry> Listed;      // in the order added; the first may be running
    std::vector<Entry> Stopping;   // stopped jobs still cleaning up
    QPointer<FolderRemovalJob> TempRemoval;
};
