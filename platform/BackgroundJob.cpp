/*
 * Carries a job from start to end with the flags Started, CancelRequested and Ended, which turn
 * repeated calls into no-ops. Work runs on a detached thread and comes back through calls posted
 * to the channel. RunPart() lets a child job stand in for that work, feeding its progress and end
 * to the parent.
 */
#include "platform/BackgroundJob.h"

#include "platform/BackgroundPriority.h"

#include <thread>

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent), Channel(std::make_shared<WorkerChannel>(this)) {}

BackgroundJob::~BackgroundJob()
{
    Channel->Close();
}

void BackgroundJob::start()
{
    if (Started)
        return;
    Started = true;
    Begin();
}

void BackgroundJob::cancel()
{
    if (Ended || CancelRequested)
        return;
    CancelRequested = true;
    if (!Started) {
        // Keeps a later start() from calling Begin() on a job that has already ended.
        Started = true;
        Finish(JobEnd::Cancelled);
        return;
    }
    StopWork();
}

void BackgroundJob::RunInBackground(std::function<void()> work)
{
    std::thread([work = std::move(work)] {
        LowerCurrentThreadPriority();
        work();
    }).detach();
}

void BackgroundJob::StopWork()
{
    if (Part)
        Part->cancel();
}

void BackgroundJob::RunPart(BackgroundJob *part, std::function<void(JobEnd, const QString &)> then)
{
    part->setParent(this);
    Part = part;
    connect(part, &BackgroundJob::progressChanged, this, &BackgroundJob::SetProgress);
    connect(part, &BackgroundJob::finished, this, [this, part, then = std::move(then)](JobEnd end, const QString &message) {
        // Cleared before then() runs, because then() may call RunPart() again and set the next
        // part.
        if (Part == part)
            Part = nullptr;
        part->deleteLater();
        then(end, message);
    });
    part->start();
    if (CancelRequested)
        part->cancel(); // asked for before this part began
}

void BackgroundJob::SetProgress(const JobProgress &progress)
{
    if (Ended)
        return;
    LastProgress = progress;
    emit progressChanged(progress);
}

void BackgroundJob::Finish(JobEnd end, const QString &message)
{
    if (Ended)
        return;
    // Set before the signals, so a slot that calls cancel() or Finish() finds the job ended.
    Ended = true;
    EndKind = end;
    emit stateChanged();
    emit finished(end, message);
}

void BackgroundJob::FinishSoon(JobEnd end, const QString &message)
{
    Mailbox().Post([this, end, message] { Finish(end, message); });
}
