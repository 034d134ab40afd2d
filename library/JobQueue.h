// Every game job of the launcher, and its own update, in one list keyed by what it works on,
// in the order the player asked for them. One transfer at a time: a job added while another
// downloads waits Queued behind it, and starts as soon as the one before has its archive (its
// extraction and clean-up go on beside the next download, so the line never idles between two
// installs). Each job works in its own temporary folder, Temp/<key>/, so a job the player
// stopped cleans up its folder unseen while the next one, on another key, already runs; only
// a job of the same key waits for that clean-up (they share the folder that keeps a
// download's part). The start's clean-up of Temp holds every job until it is done, as it
// spares the kept parts.
//
// A job may be paused (by the player) or held (the session ended: a logout, the exit): its
// download stops and keeps its part, the job stays listed in its place, and it continues from
// that part once resumed (paused) or once the session is back (held). A finished job leaves the
// list; ended() tells what became of it. Listing() is what a restart needs to list the same
// jobs again (see JobListFile).
#pragma once

#include "library/GameJob.h"
#include "library/JobListText.h"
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
    using Watch = std::function<void(GameJob *)>;

    explicit JobQueue(PlayerFolders folders, QObject *parent = nullptr);
    ~JobQueue() override;

    // Adds the job of `key` on the player's folders, with Temp/<key>/ as its temporary folder
    // (a part or a kept archive an older launcher left directly in Temp/ is moved there at its
    // start). Refused (nullptr) while a job of the same key is listed or when the key's folder
    // name would leave Temp. `watch` is called with the job before it can start (a job that
    // may run at once starts inside Add()), to connect to its signals; it is called again
    // with each new job a resume makes. `how` lists it paused or held from the start (a job
    // listed again after a restart).
    GameJob *Add(const JobKey &key, GameJobPlan plan, const Watch &watch = {},
                 ListedJobState how = ListedJobState::Queued);

    QueuedJobState StateOf(const JobKey &key) const;
    // The job of a listed key (nullptr while it is paused or held and its download has
    // stopped: a resume makes a new one).
    GameJob *JobOf(const JobKey &key) const;
    // 1 for the first job in line, 2 for the next ... counting the listed jobs before it that
    // have not finished their download; 0 for a key not listed.
    int PlaceOf(const JobKey &key) const;
    // The first listed job that has started and not ended.
    GameJob *Running() const;
    // The job added last and still listed (the one the player sees); nullptr when none.
    GameJob *Newest() const;
    std::optional<JobKey> KeyOf(const GameJob *job) const;
    bool Empty() const { return Listed.empty(); }
    // The listed jobs in their order, as a restart lists them again: paused ones paused, the
    // rest (queued, running, held) to continue.
    std::vector<ListedJob> Listing() const;

    // The player (or the end of the session) stops a listed job: it leaves the list at once
    // and ends unseen in its own folder; keepDownload keeps what a download fetched.
    void Stop(GameJob *job, bool keepDownload);
    // The same by key: also takes out a paused or held job whose download has ended (without
    // keepDownload its kept part goes too).
    void Stop(const JobKey &key, bool keepDownload);
    // Every listed job stops and leaves the list, keeping what it fetched.
    void InterruptAll();
    // Pause: the key's download stops and keeps its part; the job keeps its place. Only a job
    // that has not finished its download pauses (false otherwise).
    bool Pause(const JobKey &key);
    // Resume: the paused job waits for its turn again, and continues from its part.
    bool Resume(const JobKey &key);
    // The session ended (a logout, the exit): every job that has not finished its download
    // stops keeping what it fetched and stays listed, held; jobs past their download finish.
    void HoldAll();
    // The session is back: held jobs continue in their order.
    void ContinueHeld();

    // Clears Temp off the UI thread, sparing in each job folder (and in Temp itself) what is
    // kept for a later download; jobs wait Queued until it is done.
    void CleanUpTemp();
    // The start's clean-up or a stopped job's still runs.
    bool CleaningUp() const;

signals:
    // A job has ended and left the list; `stopped` when the player stopped it before.
    void ended(GameJob *job, JobEnd end, const QString &message, bool stopped);
    // Listing() changed: a job was added, paused, resumed, held or left the list.
    void listChanged();

private:
    struct Entry {
        JobKey Key;
        GameJob *Job = nullptr;
        bool Stopped = false;
        GameJobPlan Plan;           // what a resume makes its new job from
        Watch Watcher;
        ListedJobState How = ListedJobState::Queued;
        bool Interrupted = false;   // its job was told to stop for a pause or a hold
        bool DiscardPart = false;   // stopping: its folder goes once its job has ended
        FolderRemovalJob *Removal = nullptr; // stopping: the removal of its folder
    };

    void StartNext();
    bool FolderBusy(const JobKey &key) const;
    bool HoldsTheLine(const Entry &entry) const;
    bool PastDownload(const Entry &entry) const;
    void Interrupt(Entry &entry, ListedJobState how);
    void RemovePart(const Entry &entry);
    GameJob *MakeJob(Entry &entry);
    void JobFinished(GameJob *job, JobEnd end, const QString &message);
    Entry *Find(const JobKey &key);
    const Entry *Find(const JobKey &key) const;

    PlayerFolders Folders;
    std::deque<Entry> Listed;      // in the order added; any started one may be running
    std::vector<Entry> Stopping;   // stopped jobs still cleaning up
    QPointer<FolderRemovalJob> TempRemoval;
};
