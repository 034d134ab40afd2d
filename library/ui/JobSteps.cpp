// The window's side of the game jobs and of the launcher's own update: each runs as one
// GameJob in the job list, whose state is the steps the player sees (PendingJob, StepNumber
// and the bar's status line are read from it); the engine tick only paints them.
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"

#include "download/DownloadFigures.h"
#include "library/JobEndNotice.h"
#include "library/GameJob.h"
#include "library/GamePlacement.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/ViewHost.h"

#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <utility>

GameJobPlan TGameDetailsView::PlanJob(GameJobKind kind, const QString &archiveName) const
{
    GameJobPlan plan;
    plan.Kind = kind;
    plan.ArchiveName = archiveName;
    plan.DownloadBaseUrl = DownloadBaseUrl;
    plan.FreeBytes = FreeBytesQuery;
    plan.Download.Limit = DownloadLimit;
    return plan;
}

// The bar shows and the job counts as active at once; the job itself starts when nothing holds
// its folder (the start's clean-up, a cancelled job of the same game) and no other job runs.
bool TGameDetailsView::StartJob(const JobKey &key, GameJobPlan plan, const QString &title)
{
    // The bar and the figures are the job's before it starts: a job that may run at once
    // reports its first step inside Add().
    if (m_core.Jobs.StateOf(key) == QueuedJobState::Done) {
        DLInfo->show();
        DLInfo->raise();
        emit framesWanted();
        JobActive = true;
        DownloadJob.ProgressValue = 0;
        DownloadIdle = plan.Kind == GameJobKind::Delete;
        m_jobTitle = title;
        m_shownKey = key;
        if (m_core.Jobs.Add(key, std::move(plan), [this](GameJob *job) { WatchJob(job); })) {
            ShowCancelWhileCancellable();
            ShowQueueState();
            return true;
        }
        JobActive = false;
        DownloadIdle = true;
    }
    // This game's earlier job still runs, unseen.
    emit consoleLine(QString(JobOfGameRunningText));
    m_host.PlayErrorSound();
    emit libraryChanged();
    return false;
}

GameJob *TGameDetailsView::ShownJob() const
{
    return JobActive && m_shownKey ? m_core.Jobs.JobOf(*m_shownKey) : nullptr;
}

void TGameDetailsView::WatchJob(GameJob *job)
{
    connect(job, &GameJob::stateChanged, this, &TGameDetailsView::ShowJobState);
    connect(job, &GameJob::progressChanged, this, &TGameDetailsView::ShowJobProgress);
}

bool TGameDetailsView::TempFolderBusy() const
{
    return m_core.Jobs.CleaningUp() || !m_core.Jobs.Empty();
}

namespace {
// The step a job shows: 1 while it downloads, 2 while it extracts or removes the game, then 4
// (3 for a delete) while it cleans up; a job that stopped keeps the step it stopped in.
std::uint16_t StepOf(const GameJob &job, GameJobState state)
{
    switch (state) {
    case GameJobState::Extracting:
    case GameJobState::Removing:
        return 2;
    case GameJobState::CleaningUp:
        if (job.StoppedDuring() != GameJobState::Idle && job.StoppedDuring() != GameJobState::CleaningUp)
            return StepOf(job, job.StoppedDuring());
        return job.Kind() == GameJobKind::Delete ? 3 : 4;
    default:
        return 1;
    }
}
} // namespace

std::uint16_t TGameDetailsView::StepNumber() const
{
    const GameJob *job = ShownJob();
    return job ? StepOf(*job, job->State()) : 1;
}

// 0 while the download runs, 1 once the archive is being extracted or the installer checked
// (and through the clean-up after it), 3 for the whole of a delete.
std::uint16_t TGameDetailsView::PendingJob() const
{
    const GameJob *job = ShownJob();
    if (!job)
        return 0;
    if (job->Kind() == GameJobKind::Delete)
        return 3;
    GameJobState state = job->State();
    if (state == GameJobState::CleaningUp)
        state = job->StoppedDuring() == GameJobState::Idle ? GameJobState::Extracting : job->StoppedDuring();
    return state == GameJobState::Extracting || state == GameJobState::Verifying ? 1 : 0;
}

void TGameDetailsView::ShowJobState()
{
    const auto *job = qobject_cast<const GameJob *>(sender());
    if (!job || job != ShownJob())
        return; // a job the player cancelled cleans up unseen
    ShowCancelWhileCancellable();
    const QString title = m_jobGame ? m_core.Catalog[*m_jobGame].Title : QString();
    switch (job->State()) {
    case GameJobState::Downloading:
        if (job->DownloadRetrying())
            ShowDownloadRetrying(job->DownloadDetails());
        break;
    case GameJobState::Verifying:
        ShowStepStatus(QString(UpdatingLauncherStatus));
        break;
    case GameJobState::Extracting:
        DownloadIdle = true;
        DownloadJob.ProgressValue = 0; // the extraction's own bar follows
        ShowStepStatus(job->Kind() == GameJobKind::Update ? UpdatingStatus(title) : InstallingStatus(title));
        break;
    case GameJobState::Removing: {
        // The bar runs over the game's DeleteTicks x 15 ms.
        m_deleteElapsedMs = 0;
        DownloadJob.ProgressMax = m_jobGame ? DeleteWaitMs(m_core.Catalog[*m_jobGame]) : 0.0;
        ProgressBarDownload->setMax(float(DownloadJob.ProgressMax));
        ShowStepStatus(DeletingStatus(title)); // over "Queued" when it waited in line
        break;
    }
    case GameJobState::CleaningUp:
        if (job->StoppedDuring() == GameJobState::Idle)
            ShowStepStatus(QString(CleanUpStatus));
        break;
    default:
        break; // the download shows its figures; the end is JobEnded's
    }
}

void TGameDetailsView::ShowJobProgress(const JobProgress &progress)
{
    const auto *job = qobject_cast<const GameJob *>(sender());
    if (!job || job != ShownJob())
        return;
    if (job->State() == GameJobState::Downloading) {
        ShowDownloadProgress(m_jobTitle, job->DownloadDetails());
    } else if (job->State() == GameJobState::Extracting) {
        DownloadJob.ProgressMax = double(progress.Total);
        DownloadJob.ProgressValue = std::max(DownloadJob.ProgressValue, double(progress.Done));
    }
}

// The job has left the list. It was the player's to see unless it was stopped, hidden (the
// launcher is ending, the player logged out) or followed by a newer job.
void TGameDetailsView::JobEnded(GameJob *job, JobEnd end, const QString &jobMessage, bool stopped)
{
    // A download's, an extraction's or a removal's failure comes as a reason: the player
    // reads it in the library's words.
    const QString message = job->DownloadFailed()   ? DownloadFailedText(*job->DownloadFailed())
                          : job->ExtractionFailed() ? ExtractionFailedText(*job->ExtractionFailed())
                          : job->RemovalFailed()    ? RemovalFailedText(*job->RemovalFailed())
                                                    : jobMessage;
    if (job->CleanUpProblem())
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(RemovalFailedText(*job->CleanUpProblem())));
    // The shown job's end takes its key out of the list; a job ended behind it leaves it.
    const bool seen = JobActive && !stopped && m_shownKey && m_core.Jobs.StateOf(*m_shownKey) == QueuedJobState::Done;
    if (!seen && end == JobEnd::Cancelled && job->KeptDownloadBytes() > 0)
        emit consoleLine(DownloadKeptText(m_jobTitle, job->KeptDownloadBytes() / DownloadFigures::BytesPerMB));
    if (!seen && !stopped && end != JobEnd::Cancelled)
        EndUnseenJob(job, end, message);
    if (seen && end == JobEnd::Succeeded) {
        if (job->Kind() == GameJobKind::LauncherUpdate)
            emit launcherUpdateReady();
        else
            FinishGameJob(job->Kind());
    } else if (seen && end == JobEnd::Failed) {
        if (job->StoppedDuring() == GameJobState::Verifying) {
            emit launcherUpdateFailed(message);
        } else {
            EndJobAfterFailure(job->Kind(), message);
            if (job->StoppedDuring() == GameJobState::Downloading)
                emit downloadFailed(message);
        }
    }
    if (m_core.Jobs.Empty())
        DownloadIdle = true;
}

void TGameDetailsView::FinishGameJob(GameJobKind kind)
{
    ReportJobEnd(kind, m_jobGame, QString());
    DownloadJob.ProgressMax = 100;
    DownloadJob.ProgressValue = 100;
    ProgressBarDownload->setMax(100);
    ProgressBarDownload->setValue(100);
    JobActive = false;
    emit gameJobFinished(kind);
}

// A failed download, extraction or removal: the job has ended with nothing half-done, and the
// game's buttons show its real state again (Install for a game that is not installed).
void TGameDetailsView::EndJobAfterFailure(GameJobKind kind, const QString &message)
{
    ReportJobEnd(kind, m_jobGame, message);
    DownloadIdle = true;
    JobActive = false;
    ShowCancelWhileCancellable();
    ShowStepStatus(QString(CleanUpStatus));
    emit libraryChanged();
    emit consoleLine(message);
    m_host.PlayErrorSound();
}

double TGameDetailsView::DeleteWaitMs(const GameEntry &row)
{
    return double(std::max(0, row.DeleteTicks) * 15);
}

// Clears Temp off the UI thread (at start, at exit), sparing in every job's folder a download
// kept to be continued; a job added meanwhile waits for it.
void TGameDetailsView::CleanUpTemp()
{
    m_core.Jobs.CleanUpTemp();
}

// At start: what extractions killed mid-way left in Games goes, off the UI thread. No
// extraction can have started yet: one follows a download.
void TGameDetailsView::RemoveStaleStagingFolders()
{
    QThread *worker = QThread::create(
        [games = m_core.Folders.Games()] { GamePlacement::RemoveStaleStaging(games); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}

// At exit: the running jobs are told to stop (a download keeps what it fetched) and the Temp
// folder's removal starts, sparing the kept parts; what the ending process leaves of it, the
// next start removes.
void TGameDetailsView::ExitCleanUp()
{
    DownloadIdle = true;
    // The list on the disk keeps the jobs held: the next start lists them again.
    m_core.Jobs.HoldAll();
    m_jobFile.Save(m_core.Jobs.Listing());
    m_savingJobs = false;
    m_core.Jobs.InterruptAll();
    CleanUpTemp();
}

void TGameDetailsView::ReportJobEnd(GameJobKind kind, std::optional<GameId> game, const QString &failure)
{
    if (kind == GameJobKind::None || kind == GameJobKind::LauncherUpdate || !game)
        return;
    if (!failure.isEmpty()) {
        // One line for the log of a launcher started from a desktop entry; the texts carry
        // the game, the step and the reason, never the player's credentials.
        QString line = failure;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "quorvel: %s\n", line.toLocal8Bit().constData());
    }
    if (m_window->isActiveWindow())
        return;
    const JobEndNotice notice = MakeJobEndNotice(kind, m_core.Catalog[*game].Title, failure);
    m_notifier.notify(notice.summary, notice.body);
}
