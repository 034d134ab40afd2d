/*
 * Runs one download on a detached thread and turns what the worker reports into signals. The
 * worker's callbacks touch the job only inside closures posted through the channel, and these
 * update the state by way of Enter and End. Both refuse to change a final state, so late events do
 * no harm. A job is used once: start acts only on an idle job, and a cancel of a running one is a
 * request whose end arrives with the worker's outcome.
 */
#include "download/DownloadJob.h"

#include "download/DownloadWorker.h"
#include "platform/BackgroundPriority.h"
#include "platform/WorkerChannel.h"

#include <QDir>
#include <QUrl>
#include <thread>

namespace {

// A name that stays inside the target folder: update names carry a version text from the
// service, which must not be able to point elsewhere.
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Both kinds of slash count on every platform, and control characters are refused too: "setup
    // 1.2.zip" passes, "a/b" does not.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

// Only the URL gets the encoded name: "a b.zip" is requested as "a%20b.zip" but saved as "a
// b.zip". The base URL is joined as it stands, so it must bring its own final slash. A name that
// is not plain is noted here and refused in start.
DownloadJob::DownloadJob(const QString &fileName, const QString &baseUrl, const QString &folder,
                         DownloadSettings settings, QObject *parent)
    : QObject(parent), SourceUrl(baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(fileName))),
      Target(QDir(folder).filePath(fileName)), Settings(std::move(settings)), NameIsPlain(IsPlainFileName(fileName))
{
}

DownloadJob::~DownloadJob()
{
    // No worker exists if the job was never started or its name was refused.
    if (!Worker)
        return;
    // The channel is closed before the worker is told to stop, so that nothing the worker still
    // reports can reach a job being destroyed.
    Channel->Close();
    Worker->Cancel();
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
    if (!NameIsPlain) {
        const QString message = QStringLiteral("Download of %1 refused: not a plain file name.").arg(Target);
        // Queued, so that Finished is not emitted from inside start. If the job is destroyed
        // first, Qt drops the call.
        QMetaObject::invokeMethod(this, [this, message] { End(DownloadState::Failed, message); }, Qt::QueuedConnection);
        return;
    }
    Channel = std::make_shared<WorkerChannel>(this);
    // The worker lives on in its thread after the job; it reaches the job only through the
    // channel (kept alive by the thread), which holds no job once the job is gone.
    WorkerChannel *channel = Channel.get();
    DownloadWorker::Events events;
    events.Phase = [channel, owner = this](DownloadPhase phase) {
        channel->Post([owner, phase] {
            owner->Enter(phase == DownloadPhase::Querying       ? DownloadState::Querying
                         : phase == DownloadPhase::Transferring ? DownloadState::Transferring
                                                                : DownloadState::WaitingToRetry);
        });
    };
    events.Progress = [channel, owner = this](const DownloadProgress &progress) {
        channel->Post([owner, progress] {
            // A report that comes after the job has ended is dropped, so no ProgressChanged
            // follows Finished.
            if (owner->IsFinished())
                return;
            owner->LastProgress = progress;
            emit owner->ProgressChanged(progress);
        });
    };
    Worker = std::make_shared<DownloadWorker>(SourceUrl, Target.toStdString(), Settings, std::move(events));
    // Set before the thread runs, so the state is right when start returns. The worker's own first
    // Querying then changes nothing and emits no second signal, while the one after a retry pause
    // does.
    Enter(DownloadState::Querying);

    // The thread holds its own references to the worker and the channel, so both outlive the job
    // if it goes first. The owner pointer is used only in the posted closure.
    std::thread([worker = Worker, channel = Channel, owner = this] {
        LowerCurrentThreadPriority();
        const DownloadOutcome outcome = worker->Run();
        channel->Post([owner, outcome] {
            if (owner->IsFinished())
                return;
            owner->AttemptCount = outcome.Attempts;
            owner->LastProgress = outcome.Last;
            // A cancel that crossed a finished transfer still ends as Cancelled; the clean-up of
            // the temporary folder that follows a cancel removes the file.
            const DownloadState end = owner->CancelRequested                       ? DownloadState::Cancelled
                                    : outcome.Result == DownloadOutcome::Succeeded ? DownloadState::Succeeded
                                    : outcome.Result == DownloadOutcome::Failed    ? DownloadState::Failed
                                                                                   : DownloadState::Cancelled;
            owner->End(end, end == DownloadState::Failed
                                ? QStringLiteral("Download of %1 failed: %2.")
                                      .arg(QDir::toNativeSeparators(owner->Target), outcome.Message)
                                : QString());
        });
    }).detach();
}

void DownloadJob::cancel()
{
    if (IsFinished())
        return;
    CancelRequested = true;
    // With a worker the state stays as it is until the outcome arrives. Without one there is
    // nothing to wait for and the job ends here; a refusal still queued by start is then ignored
    // in End.
    if (Worker)
        Worker->Cancel();
    else
        End(DownloadState::Cancelled, QString());
}

void DownloadJob::End(DownloadState state, const QString &message)
{
    if (IsFinished())
        return;
    // Stored before Enter, so a receiver of StateChanged can already read Message().
    FailureMessage = message;
    Enter(state);
    emit Finished(state, message);
}

void DownloadJob::Enter(DownloadState state)
{
    // A final state is never left, and a repeated state emits no signal.
    if (IsFinished() || state == CurrentState)
        return;
    CurrentState = state;
    emit StateChanged(state);
}
