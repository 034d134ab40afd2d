// The steps of the install, update, delete and self-update jobs, advanced by the engine tick,
// and the clean-up of the temporary download folder. The extraction and the removals run off
// the UI thread; a step that waits for one ends when its job reports.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"
#include "library/CatalogSizeBounds.h"
#include "library/ExtractionJob.h"
#include "library/FolderRemovalJob.h"
#include "library/GamePlacement.h"
#include "library/GameStart.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
QString TempFolderPath()
{
    return QDir::current().filePath(QString::fromLatin1(ServiceConstants::TempFolder));
}

QString GamesFolderPath()
{
    return QDir::current().filePath(QString::fromLatin1(ServiceConstants::GamesFolder));
}
} // namespace

void TMainForm::InstallStep()
{
    if (JobKind == GameJobKind::None) { // a download not started by the game buttons
        JobKind = GameJobKind::Install;
        JobRow = SelectedGame;
        JobArchiveName = QString::fromLatin1(GameCatalog().Rows[SelectedGame].ArchiveName);
    }
    AdvanceGameJob();
}

void TMainForm::UpdateStep()
{
    if (JobKind == GameJobKind::None) {
        JobKind = GameJobKind::Update;
        JobRow = SelectedGame;
        JobArchiveName = UpdateArchiveName(GameCatalog().Rows[SelectedGame]);
    }
    AdvanceGameJob();
}

// Install and update differ only in their status line, the extraction mode and the page of
// My Games at the end; both follow the job they were started as.
void TMainForm::AdvanceGameJob()
{
    if (!StepDone)
        return;
    ++StepNumber;
    StepDone = false;
    const GameEntry &row = GameCatalog().Rows[JobRow];
    if (StepNumber == 1) {
        ShowStepStatus(JobKind == GameJobKind::Update
                           ? QStringLiteral("Updating   ") + row.Title + QStringLiteral("...")
                           : QStringLiteral("Installing:   ") + row.Title + QStringLiteral("..."));
        BtnCancel->hide();
        StepDone = true;
    }
    if (StepNumber == 2 && !InstallTimer.isActive())
        StartExtraction(); // step 3 follows when the extraction has succeeded
    if (StepNumber == 4)
        AwaitTempCleanUp();
    if (StepNumber == 5)
        FinishGameJob();
}

void TMainForm::StartExtraction()
{
    const QString archive = QDir(TempFolderPath()).filePath(JobArchiveName);
    if (JobArchiveName.isEmpty() || !QFileInfo(archive).isFile()) {
        StepDone = true; // nothing to extract; the scan at the end shows the game as it is
        return;
    }
    const GameEntry &row = GameCatalog().Rows[JobRow];
    ActiveExtraction = new ExtractionJob(archive, GamesFolderPath(), QString::fromLatin1(row.FolderName),
                                         JobKind == GameJobKind::Update ? ExtractionMode::Update
                                                                        : ExtractionMode::Install,
                                         this);
    ActiveExtraction->setUnpackedLimit(CatalogSizeBounds::MaxBytesFor(row.SizeMB));
    ActiveExtraction->setFreeBytesQuery(FreeBytesQuery);
    DownloadJob.ProgressValue = 0;
    DownloadJob.ProgressMax = double(QFileInfo(archive).size());
    connect(ActiveExtraction, &ExtractionJob::ProgressChanged, this,
            [this](std::int64_t extracted, std::int64_t archiveBytes) {
                DownloadJob.ProgressMax = double(archiveBytes);
                DownloadJob.ProgressValue = std::max(DownloadJob.ProgressValue, double(extracted));
            });
    connect(ActiveExtraction, &ExtractionJob::Finished, this, [this](ExtractionState state, const QString &message) {
        ActiveExtraction->deleteLater();
        ActiveExtraction = nullptr;
        if (state == ExtractionState::Succeeded) {
            StepNumber = 3;
            StepDone = true;
        } else if (state == ExtractionState::Failed) {
            EndJobAfterFailure(message);
        }
    });
    ActiveExtraction->start();
}

void TMainForm::FinishGameJob()
{
    const GameJobKind kind = JobKind;
    ReportJobEnd(kind, JobRow, QString());
    DownloadJob.ProgressMax = 100;
    DownloadJob.ProgressValue = 100;
    ProgressBarDownload->setMax(100);
    ProgressBarDownload->setValue(100);
    StepNumber = 1;
    PendingJob = 0;
    StepDone = false;
    JobActive = false;
    JobKind = GameJobKind::None;
    ShowScreen();
    if (kind != GameJobKind::Update)
        MyGamesPage = 1;
    ScanInstalledGames();
    ShowMyGamesPage();
    if (kind == GameJobKind::Delete)
        BtnBackClick();
}

void TMainForm::DeleteStep()
{
    if (StepDone) {
        ++StepNumber;
        StepDone = false;
    }
    if (JobKind != GameJobKind::Delete) {
        JobKind = GameJobKind::Delete;
        JobRow = SelectedGame;
    }
    if (StepNumber == 1) {
        ShowStepStatus(QStringLiteral("Deleting   ") + GameCatalog().Rows[JobRow].Title + QStringLiteral("..."));
        DLInfo->show();
        DLInfo->raise();
        GameFolderGone = false;
        StepDone = true;
    }
    if (StepNumber == 2 && !InstallTimer.isActive() && !GameRemoval && !GameFolderGone)
        StartGameFolderRemoval();
    if (StepNumber == 3 && !StepAwaitsTempCleanUp)
        AwaitTempCleanUp();
    if (StepNumber == 4)
        FinishGameJob();
}

// The bar runs over the game's DeleteTicks x 15 ms; the step ends when that time has passed
// and the folder is gone, whichever comes later.
void TMainForm::StartGameFolderRemoval()
{
    const GameEntry &row = GameCatalog().Rows[JobRow];
    GameRemoval = new FolderRemovalJob(QDir(GamesFolderPath()).filePath(QString::fromLatin1(row.FolderName)),
                                       GamesFolderPath(), this);
    connect(GameRemoval, &FolderRemovalJob::Finished, this, [this](RemovalState state, const QString &message) {
        GameRemoval->deleteLater();
        GameRemoval = nullptr;
        if (state != RemovalState::Succeeded) {
            EndJobAfterFailure(message);
            return;
        }
        GameFolderGone = true;
        FinishDeleteWaitWhenDone();
    });
    const int waitMs = std::max(0, row.DeleteTicks) * 15;
    InstallTimer.setInterval(waitMs);
    DownloadJob.ProgressMax = waitMs;
    ProgressBarDownload->setMax(float(waitMs));
    DeleteElapsedMs = 0;
    InstallTimer.start();
    GameRemoval->start();
}

void TMainForm::InstallTimerTimer()
{
    InstallTimer.stop();
    FinishDeleteWaitWhenDone();
}

void TMainForm::FinishDeleteWaitWhenDone()
{
    if (PendingJob == 3 && StepNumber == 2 && GameFolderGone && !InstallTimer.isActive())
        StepDone = true;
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

bool TMainForm::CleanUpTemp()
{
    ShowStepStatus(QStringLiteral("Clean Up..."));
    if (!TempRemoval) {
        TempRemoval = new FolderRemovalJob(TempFolderPath(), QDir::currentPath(), this);
        connect(TempRemoval, &FolderRemovalJob::Finished, this, [this] {
            TempRemoval->deleteLater();
            TempRemoval = nullptr;
            if (StepAwaitsTempCleanUp) {
                StepAwaitsTempCleanUp = false;
                StepDone = true;
            }
            if (AfterTempCleanUp)
                std::exchange(AfterTempCleanUp, nullptr)();
        });
        TempRemoval->start();
    }
    StepDone = true;
    return true;
}

// A step that cleans up ends when the Temp folder is really gone.
void TMainForm::AwaitTempCleanUp()
{
    StepAwaitsTempCleanUp = true;
    CleanUpTemp();
    StepDone = false;
}

void TMainForm::DeleteTimerTimer()
{
    DeleteTimer.stop();
    CleanUpTemp();
    HideDownloadBar();
    ScanInstalledGames();
}

// A failed download, extraction or removal: the job ends, nothing is left half-done, and the
// game's buttons show its real state again (Install for a game that is not installed).
void TMainForm::EndJobAfterFailure(const QString &message)
{
    ReportJobEnd(JobKind, JobRow, message);
    InstallTimer.stop();
    DownloadIdle = true;
    PendingJob = 0;
    StepNumber = 1;
    JobActive = false;
    JobKind = GameJobKind::None;
    StepAwaitsTempCleanUp = false;
    BtnCancel->hide();
    CleanUpTemp();
    StepDone = false;
    ScanInstalledGames();
    ShowMyGamesPage();
    ConsoleWriteLine(message);
    PlayErrorSound();
}

// At start: what extractions killed mid-way left in Games goes, off the UI thread. No
// extraction can have started yet: one follows a download.
void TMainForm::RemoveStaleStagingFolders()
{
    QThread *worker = QThread::create(
        [games = std::filesystem::path(GamesFolderPath().toStdString())] { GamePlacement::RemoveStaleStaging(games); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
}

// At exit: the transfer and the extraction are told to stop and the Temp folder's removal
// starts; what the ending process leaves of it, the next start removes.
bool TMainForm::ExitCleanUp()
{
    DownloadIdle = true;
    if (ActiveDownload)
        ActiveDownload->cancel();
    if (ActiveExtraction)
        ActiveExtraction->cancel();
    CleanUpTemp();
    return true;
}

void TMainForm::ReportJobEnd(GameJobKind kind, int row, const QString &failure)
{
    if (kind == GameJobKind::None || row < 0 || row >= GameCount)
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
