// The one shape of the launcher's long tasks (a download, an extraction, a folder removal, an
// installer check, a whole game job): started once, its work runs off the UI thread, it
// reports its state and 64-bit progress, it can be asked to stop, and it ends exactly once
// through finished(). Every signal arrives on the thread that owns the job.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/WorkerChannel.h"

enum class JobEnd {
    Succeeded,
    Failed,   // the end's message says why
    Cancelled
};

// How work on another thread reaches its job: a posted call runs on the job's thread while the
// job lives and is dropped once it is gone. Copy it into the work; never reach the job itself
// from another thread.
class JobMailbox {
public:
    explicit JobMailbox(std::shared_ptr<WorkerChannel> channel) : Channel(std::move(channel)) {}
    template <typename F> void Post(F call) const { Channel->Post(std::move(call)); }

private:
    std::shared_ptr<WorkerChannel> Channel;
};

struct JobProgress {
    std::int64_t Done = 0;
    std::int64_t Total = -1; // -1 while unknown
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    // Never waits: running work is told to stop and finishes on its own thread; what it
    // reports after the job is gone is dropped.
    ~BackgroundJob() override;

    // Starts the work; later calls do nothing.
    void start();
    // Asks the work to stop. A job not started yet ends Cancelled at once; a started one
    // ends when its work has stopped (Succeeded when it was too late to stop).
    void cancel();

    bool IsStarted() const { return Started; }
    bool IsFinished() const { return Ended; }
    bool IsCancelRequested() const { return CancelRequested; }
    JobEnd End() const { return EndKind; }
    JobProgress Progress() const { return LastProgress; }

signals:
    // The job's own state (see State() of each kind of job) has changed.
    void stateChanged();
    void progressChanged(const JobProgress &progress);
    // Exactly once per job.
    void finished(JobEnd end, const QString &message);

protected:
    explicit BackgroundJob(QObject *parent = nullptr);

    // Starts the work: usually RunInBackground(); may end the job at once with
    // FinishSoon() (a refused request).
    virtual void Begin() = 0;
    // Called once on cancel() of a started job: ask the work to stop (it still reports its
    // end through Finish()). The default cancels the part running (RunPart()), if any.
    virtual void StopWork();
    // Runs `work` on a thread of its own at lowered priority; it reaches the job only through
    // a mailbox (Mailbox()) it was given.
    static void RunInBackground(std::function<void()> work);
    JobMailbox Mailbox() const { return JobMailbox(Channel); }
    // Runs a part of this job that is a job of its own (a download inside an install): the
    // job takes it over, its progress becomes this job's progress, a cancel of this job
    // (before or while it runs) reaches it, and `then` follows its end.
    void RunPart(BackgroundJob *part, std::function<void(JobEnd, const QString &)> then);

    void SetProgress(const JobProgress &progress);
    // Each kind of job has its own states: `phase` moves to `next` (and stateChanged() fires)
    // while the job runs; once it has ended, StateOf() maps the end onto the kind's end states.
    template <typename State> void EnterPhase(State &phase, State next)
    {
        if (Ended || phase == next)
            return;
        phase = next;
        emit stateChanged();
    }
    template <typename State> State StateOf(State phase, State succeeded, State failed, State cancelled) const
    {
        if (!Ended)
            return phase;
        return EndKind == JobEnd::Succeeded ? succeeded : EndKind == JobEnd::Failed ? failed : cancelled;
    }
    // Ends the job: the first call only.
    void Finish(JobEnd end, const QString &message = QString());
    // Ends the job from the next turn of the event loop (never inside start()).
    void FinishSoon(JobEnd end, const QString &message = QString());

private:
    std::shared_ptr<WorkerChannel> Channel;
    BackgroundJob *Part = nullptr;
    JobProgress LastProgress;
    JobEnd EndKind = JobEnd::Succeeded;
    bool Started = false;
    bool Ended = false;
    bool CancelRequested = false;
};
