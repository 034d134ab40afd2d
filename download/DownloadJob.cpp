#include "download/DownloadJob.h"

#include "download/DownloadWorker.h"

#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <mutex>
#include <thread>

// What the download thread and the job share. The thread posts to the job only while the
// job is alive: the job's destructor clears Owner under the same lock.
struct DownloadJob::Shared {
    std::mutex Lock;
    DownloadJob *Owner = nullptr;
    std::unique_ptr<DownloadWorker> Worker;

    // Runs call(job) on the job's thread, unless the job is gone.
    template <typename F> void Post(F call)
    {
        std::lock_guard guard(Lock);
        if (Owner)
            QMetaObject::invokeMethod(Owner, [owner = Owner, call] { call(owner); }, Qt::QueuedConnection);
    }
};

DownloadJob::DownloadJob(const QString &fileName, const QString &baseUrl, const QString &folder,
                         DownloadSettings settings, QObject *parent)
    : QObject(parent), SourceUrl(baseUrl + fileName), Target(QDir(folder).filePath(fileName)),
      Settings(std::move(settings))
{
}

DownloadJob::~DownloadJob()
{
    if (!Worker)
        return;
    std::lock_guard guard(Worker->Lock);
    Worker->Owner = nullptr;
    Worker->Worker->Cancel();
}

bool DownloadJob::IsFinished() const
{
    return CurrentState == DownloadState::Succeeded || CurrentState == DownloadState::Failed
        || CurrentState == DownloadState::Cancelled;
}

void DownloadJob::start()
{
    if (CurrentState != DownloadState::Idle)
        return;
    auto shared = std::make_shared<Shared>();
    shared->Owner = this;
    std::weak_ptr<Shared> weak = shared;
    DownloadWorker::Events events;
    events.Phase = [weak](DownloadPhase phase) {
        if (auto s = weak.lock())
            s->Post([phase](DownloadJob *owner) {
                owner->Enter(phase == DownloadPhase::Querying       ? DownloadState::Querying
                             : phase == DownloadPhase::Transferring ? DownloadState::Transferring
                                                                    : DownloadState::WaitingToRetry);
            });
    };
    events.Progress = [weak](const DownloadProgress &progress) {
        if (auto s = weak.lock())
            s->Post([progress](DownloadJob *owner) {
                if (owner->IsFinished())
                    return;
                owner->LastProgress = progress;
                emit owner->ProgressChanged(progress);
            });
    };
    shared->Worker = std::make_unique<DownloadWorker>(SourceUrl, Target.toStdString(), Settings, std::move(events));
    Worker = shared;
    Enter(DownloadState::Querying);

    std::thread([shared] {
        const DownloadOutcome outcome = shared->Worker->Run();
        shared->Post([outcome](DownloadJob *owner) {
            if (owner->IsFinished())
                return;
            owner->AttemptCount = outcome.Attempts;
            owner->LastProgress = outcome.Last;
            if (outcome.Result == DownloadOutcome::Failed && !owner->CancelRequested)
                owner->FailureMessage = QStringLiteral("Download of %1 failed: %2.")
                                            .arg(QDir::toNativeSeparators(owner->Target), outcome.Message);
            // A cancel that crossed a finished transfer still ends as Cancelled; the clean-up of
            // the temporary folder that follows a cancel removes the file.
            const DownloadState end = owner->CancelRequested                       ? DownloadState::Cancelled
                                    : outcome.Result == DownloadOutcome::Succeeded ? DownloadState::Succeeded
                                    : outcome.Result == DownloadOutcome::Failed    ? DownloadState::Failed
                                                                                   : DownloadState::Cancelled;
            owner->Enter(end);
            emit owner->Finished(end, owner->FailureMessage);
        });
    }).detach();
}

void DownloadJob::cancel()
{
    if (IsFinished())
        return;
    CancelRequested = true;
    if (Worker)
        Worker->Worker->Cancel();
    else {
        Enter(DownloadState::Cancelled);
        emit Finished(DownloadState::Cancelled, QString());
    }
}

void DownloadJob::Enter(DownloadState state)
{
    if (IsFinished() || state == CurrentState)
        return;
    CurrentState = state;
    emit StateChanged(state);
}
