// The window's side of the game jobs and of the launcher's own update: each runs as one
// GameJob, whose state drives the steps the player sees (PendingJob, StepNumber, the bar's
// status line); the engine tick only paints them.
#include "app/MainFrm.h"

#include "download/DownloadFigures.h"
#include "download/PartialDownload.h"
#include "library/FolderRemovalJob.h"
#include "library/GameJob.h"
#include "library/GamePlacement.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

GameJobPlan TMainForm::PlanJob(GameJobKind kind, const QString &archiveName) const
{
    GameJobPlan plan;
    plan.Kind = kind;
    plan.ArchiveName = archiveName;
    plan.DownloadBaseUrl = DownloadBaseUrl;
    plan.TempFolder = Folders.Temp();
    plan.WorkFolder = Folders.Root();
    plan.GamesFolder = Folders.Games();
    plan.FreeBytes = FreeBytesQuery;
    return plan;
}

// The bar shows and the job counts as active at once; the job itself starts when the Temp
// folder is free (a cancelled job or the start's clean-up may still be removing it).
void TMainForm::StartJob(GameJobPlan plan, const QString &title)
{
    DLInfo->show();
    DLInfo->raise();
    WakeEngineTimer();
    JobActive = true;
    DownloadJob.ProgressValue = 0;
    DownloadIdle = plan.Kind == GameJobKind::Delete;
    PendingJob = plan.Kind == GameJobKind::Delete ? 3 : 0;
    StepNumber = 1;
    StepDone = false;
    JobTitle = title;
    const quint64 serial = ++JobSerial;
    WhenTempFolderIsFree([this, serial, plan = std::move(plan)] {
        if (serial != JobSerial || !JobActive)
            return; // cancelled (or replaced) while it waited
        ActiveJob = new GameJob(plan, this);
        connect(ActiveJob, &GameJob::stateChanged, this, &TMainForm::ShowJobState);
        connect(ActiveJob, &GameJob::progressChanged, this, &TMainForm::ShowJobProgress);
        connect(ActiveJob, &GameJob::finished, this, &TMainForm::JobEnded);
        ActiveJob->start();
    });
}

void TMainForm::WhenTempFolderIsFree(std::function<void()> start)
{
    if (TempFolderBusy())
        AfterTempCleanUp = std::move(start);
    else
        start();
}

bool TMainForm::TempFolderBusy() const
{
    return TempRemoval != nullptr || ActiveJob != nullptr;
}

void TMainForm::RunWaitingJob()
{
    if (!TempFolderBusy() && AfterTempCleanUp)
        std::exchange(AfterTempCleanUp, nullptr)();
}

void TMainForm::ShowJobState()
{
    const auto *job = qobject_cast<const GameJob *>(sender());
    if (job != ActiveJob || !JobActive)
        return; // a job the player cancelled cleans up unseen
    const GameEntry &row = GameCatalog().Rows[JobRow];
    switch (job->State()) {
    case GameJobState::Downloading:
        if (job->DownloadRetrying())
            ShowDownloadRetrying(job->DownloadDetails());
        break;
    case GameJobState::Verifying:
        PendingJob = 1;
        StepNumber = 1;
        ShowStepStatus(QStringLiteral("Updating Quorvel..."));
        BtnCancel->hide();
        break;
    case GameJobState::Extracting:
        DownloadIdle = true;
        PendingJob = 1;
        StepNumber = 2;
        DownloadJob.ProgressValue = 0; // the extraction's own bar follows
        ShowStepStatus(job->Kind() == GameJobKind::Update
                           ? QStringLiteral("Updating   ") + row.Title + QStringLiteral("...")
                           : QStringLiteral("Installing:   ") + row.Title + QStringLiteral("..."));
        BtnCancel->hide();
        break;
    case GameJobState::Removing: {
        StepNumber = 2;
        // The bar runs over the game's DeleteTicks x 15 ms.
        DeleteElapsedMs = 0;
        DownloadJob.ProgressMax = DeleteWaitMs(row);
        ProgressBarDownload->setMax(float(DownloadJob.ProgressMax));
        break;
    }
    case GameJobState::CleaningUp:
        if (job->StoppedDuring() == GameJobState::Idle) {
            StepNumber = job->Kind() == GameJobKind::Delete ? 3 : 4;
            ShowStepStatus(QStringLiteral("Clean Up..."));
        }
        break;
    default:
        break; // the download shows its figures; the end is JobEnded's
    }
}

void TMainForm::ShowJobProgress(const JobProgress &progress)
{
    const auto *job = qobject_cast<const GameJob *>(sender());
    if (job != ActiveJob || !JobActive)
        return;
    if (job->State() == GameJobState::Downloading) {
        ShowDownloadProgress(JobTitle, job->DownloadDetails());
    } else if (job->State() == GameJobState::Extracting) {
        DownloadJob.ProgressMax = double(progress.Total);
        DownloadJob.ProgressValue = std::max(DownloadJob.ProgressValue, double(progress.Done));
    }
}

void TMainForm::ShowDownloadProgress(const QString &title, const DownloadProgress &progress)
{
    const DownloadFigures::Texts texts = DownloadFigures::ForProgress(title, progress);
    DownloadJob.StatusLine = texts.StatusLine;
    DownloadJob.SizeLine = texts.SizeLine;
    DownloadJob.SpeedLine = texts.SpeedLine;
    DownloadJob.RemainLine = texts.RemainLine;
    DownloadJob.ProgressValue = double(texts.ProgressValue);
    DownloadJob.ProgressMax = double(texts.ProgressMax);
}

// The connection was lost: the bar keeps its size and value, and says so in place of a speed
// that would only fall.
void TMainForm::ShowDownloadRetrying(const DownloadProgress &kept)
{
    ShowDownloadProgress(JobTitle, kept);
    DownloadJob.SpeedLine = QStringLiteral("Connection lost, retrying...");
    DownloadJob.RemainLine = DownloadFigures::RemainLine(0, 0, 0);
}

void TMainForm::JobEnded(JobEnd end, const QString &message)
{
    auto *job = qobject_cast<GameJob *>(sender());
    if (job != ActiveJob)
        return;
    ActiveJob->deleteLater();
    ActiveJob = nullptr;
    if (!job->CleanUpProblem().isEmpty())
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(job->CleanUpProblem()));
    const bool seen = JobActive; // else the player cancelled it (or the launcher is ending)
    if (!seen && end == JobEnd::Cancelled && job->KeptDownloadBytes() > 0)
        ConsoleWriteLine(QStringLiteral("The download of %1 stopped; its %2 MB are kept and the next install continues from there.")
                             .arg(JobTitle)
                             .arg(job->KeptDownloadBytes() / DownloadFigures::BytesPerMB));
    if (seen && end == JobEnd::Succeeded) {
        if (job->Kind() == GameJobKind::LauncherUpdate)
            RunVerifiedInstaller(*LauncherCheck);
        else
            FinishGameJob(job->Kind());
    } else if (seen && end == JobEnd::Failed) {
        if (job->StoppedDuring() == GameJobState::Verifying) {
            EndSelfUpdate(message);
        } else {
            EndJobAfterFailure(job->Kind(), message);
            if (job->StoppedDuring() == GameJobState::Downloading)
                emit downloadFailed(message);
        }
    }
    DownloadIdle = true;
    RunWaitingJob();
}

void TMainForm::FinishGameJob(GameJobKind kind)
{
    ReportJobEnd(kind, JobRow, QString());
    DownloadJob.ProgressMax = 100;
    DownloadJob.ProgressValue = 100;
    ProgressBarDownload->setMax(100);
    ProgressBarDownload->setValue(100);
    StepNumber = 1;
    PendingJob = 0;
    StepDone = false;
    JobActive = false;
    ShowScreen();
    if (kind != GameJobKind::Update)
        MyGamesPage = 1;
    ScanInstalledGames();
    ShowMyGamesPage();
    if (kind == GameJobKind::Delete)
        BtnBackClick();
}

// A failed download, extraction or removal: the job has ended with nothing half-done, and the
// game's buttons show its real state again (Install for a game that is not installed).
void TMainForm::EndJobAfterFailure(GameJobKind kind, const QString &message)
{
    ReportJobEnd(kind, JobRow, message);
    DownloadIdle = true;
    PendingJob = 0;
    StepNumber = 1;
    JobActive = false;
    BtnCancel->hide();
    ShowStepStatus(QStringLiteral("Clean Up..."));
    StepDone = false;
    ScanInstalledGames();
    ShowMyGamesPage();
    ConsoleWriteLine(message);
    PlayErrorSound();
}

double TMainForm::DeleteWaitMs(const GameEntry &row)
{
    return double(std::max(0, row.DeleteTicks) * 15);
}

// A step's own status line in the bar, the three figure lines empty.
void TMainForm::ShowStepStatus(const QString &status)
{
    DownloadJob.StatusLine = status;
    DownloadJob.SizeLine.clear();
    DownloadJob.SpeedLine.clear();
    DownloadJob.RemainLine.clear();
    LabelGlobalSpeed->setText(status);
    for (QLabel *label : {DLText1, DLText2, DLText3})
        label->clear();
}

// Removes the Temp folder off the UI thread (at start, at exit), sparing a download kept to be
// continued; a job waiting for the folder starts when it is gone.
bool TMainForm::CleanUpTemp()
{
    if (!TempRemoval) {
        TempRemoval = new FolderRemovalJob(QString::fromStdString(Folders.Temp().string()),
                                           QString::fromStdString(Folders.Root().string()), this);
        TempRemoval->setKeep(&PartialDownload::IsKeptForResume); // a download to continue later
        connect(TempRemoval, &FolderRemovalJob::finished, this, [this] {
            TempRemoval->deleteLater();
            TempRemoval = nullptr;
            RunWaitingJob();
        });
        TempRemoval->start();
    }
    return true;
}

// After a cancel: the cancelled job cleans up behind the scenes; the bar goes.
void TMainForm::DeleteTimerTimer()
{
    DeleteTimer.stop();
    HideDownloadBar();
    ScanInstalledGames();
}

// At start: what extractions killed mid-way left in Games goes, off the UI thread. No
// extraction can have started yet: one follows a download.
void TMainForm::RemoveStaleStagingFolders()
{
    QThread *worker = QThread::create(
        [games = Folders.Games()] { GamePlacement::RemoveStaleStaging(games); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}

// At exit: the running job is told to stop (a download keeps what it fetched) and the Temp
// folder's removal starts; what the ending process leaves of it, the next start removes.
bool TMainForm::ExitCleanUp()
{
    DownloadIdle = true;
    if (ActiveJob)
        ActiveJob->interrupt();
    CleanUpTemp();
    return true;
}

void TMainForm::ReportJobEnd(GameJobKind kind, int row, const QString &failure)
{
    if (kind == GameJobKind::None || kind == GameJobKind::LauncherUpdate || row < 0 || row >= GameCount)
        return;
    if (!failure.isEmpty()) {
        // One line for the log of a launcher started from a desktop entry; the texts carry
        // the game, the step and the reason, never the player's credentials.
        QString line = failure;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "quorvel: %s\n", line.toLocal8Bit().constData());
    }
    if (isActiveWindow())
        return;
    const JobEndNotice notice = MakeJobEndNotice(kind, GameCatalog().Rows[row].Title, failure);
    Notifier.notify(notice.summary, notice.body);
}
