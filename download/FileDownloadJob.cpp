#include "download/FileDownloadJob.h"

#include "download/DownloadWorker.h"

#include <QDir>
#include <QUrl>

namespace {

// A name that stays inside the target folder: update names carry a version text from the
// service, which must not be able to point elsewhere.
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Both kinds of slash are refused on every platform. A name like "a..b" passes, since dots
    // matter only when they are the whole name.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

QString FileDownloadJob::UrlFor(const QString &baseUrl, const QString &fileName)
{
    // Only the name is encoded: "my file#1.zip" becomes "my%20file%231.zip". baseUrl is joined as
    // it stands, so it must bring its own final slash.
    return IsPlainFileName(fileName) ? baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(fileName)) : QString();
}

FileDownloadJob::FileDownloadJob(const QString &fileName, const QString &baseUrl, const QString &folder,
                                 DownloadSettings settings, QObject *parent)
    : BackgroundJob(parent), SourceUrl(UrlFor(baseUrl, fileName)), Target(QDir(folder).filePath(fileName)),
      Settings(std::move(settings))
{
}

FileDownloadJob::~FileDownloadJob()
{
    // Does not wait for the thread here: the function running there holds its own share of the
    // worker, so Run() can still return after the job has let go.
    if (Worker)
        Worker->Cancel();
}

DownloadState FileDownloadJob::State() const
{
    return StateOf(Phase, DownloadState::Succeeded, DownloadState::Failed, DownloadState::Cancelled);
}

void FileDownloadJob::Begin()
{
    if (SourceUrl.isEmpty()) {
        Why = DownloadFailure{.Fault = DownloadFault::NotAPlainName, .File = Target};
        FinishSoon(JobEnd::Failed, {});
        return;
    }
    // The worker may outlive the job: it reaches it through the mailbox only.
    const JobMailbox mail = Mailbox();
    DownloadWorker::Events events;
    events.Phase = [this, mail](DownloadPhase phase) {
        mail.Post([this, phase] {
            EnterPhase(Phase, phase == DownloadPhase::Querying       ? DownloadState::Querying
                  : phase == DownloadPhase::Transferring ? DownloadState::Transferring
                                                         : DownloadState::WaitingToRetry);
        });
    };
    events.Progress = [this, mail](const DownloadProgress &progress) {
        mail.Post([this, progress] { Report(progress); });
    };
    Worker = std::make_shared<DownloadWorker>(SourceUrl, Target.toStdString(), Settings, std::move(events));
    EnterPhase(Phase, DownloadState::Querying);

    RunInBackground([this, mail, worker = Worker] {
        const DownloadOutcome outcome = worker->Run();
        mail.Post([this, outcome] {
            AttemptCount = outcome.Attempts;
            LastDetails = outcome.Last;
            Kept = outcome.KeptBytes;
            Fetched = outcome.FetchedBytes;
            // A cancel that crossed a finished transfer still ends as Cancelled; the clean-up of
            // the temporary folder that follows a cancel removes the file.
            const JobEnd end = IsCancelRequested()                             ? JobEnd::Cancelled
                             : outcome.Result == DownloadOutcome::Succeeded ? JobEnd::Succeeded
                             : outcome.Result == DownloadOutcome::Failed    ? JobEnd::Failed
                                                                            : JobEnd::Cancelled;
            if (end == JobEnd::Failed) {
                Why = outcome.Failure;
                Why->File = Target;
                Why->KeptBytes = Kept;
            }
            Finish(end, {});
        });
    });
}

void FileDownloadJob::StopWork()
{
    // KeepPart is read at the moment of the stop, so setting it later has no effect on this call.
    // Worker is null when the name was refused.
    if (Worker)
        Worker->Cancel(KeepPart);
}

void FileDownloadJob::Report(const DownloadProgress &progress)
{
    // A report that comes after the end must not overwrite the details the outcome has set.
    if (IsFinished())
        return;
    LastDetails = progress;
    SetProgress({progress.Received, progress.Total});
}
