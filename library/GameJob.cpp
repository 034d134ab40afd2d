#include "library/GameJob.h"

#include "download/FileDownloadJob.h"
#include "download/PartialDownload.h"
#include "library/ExtractionJob.h"
#include "library/FolderRemovalJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

GameJob::GameJob(GameJobPlan plan, QObject *parent) : BackgroundJob(parent), Plan(std::move(plan)) {}

GameJobState GameJob::State() const
{
    return StateOf(Step, GameJobState::Done, GameJobState::Failed, GameJobState::Cancelled);
}

QString GameJob::ArchivePath() const
{
    return QDir(Plan.TempFolder).filePath(Plan.ArchiveName);
}

void GameJob::interrupt()
{
    KeepDownload = true;
    if (RunningDownload)
        RunningDownload->keepPartOnCancel();
    cancel();
}

void GameJob::Begin()
{
    if (Plan.Kind == GameJobKind::Delete)
        RemoveGame();
    else
        Download();
}

void GameJob::Download()
{
    EnterPhase(Step, GameJobState::Downloading);
    if (!QDir().mkpath(Plan.TempFolder)) {
        Stopped = Step;
        CleanUp(JobEnd::Failed, QStringLiteral("Download of %1 failed: the folder %2 cannot be made.")
                                    .arg(Plan.ArchiveName, QDir::toNativeSeparators(Plan.TempFolder)));
        return;
    }
    auto *download = new FileDownloadJob(Plan.ArchiveName, Plan.DownloadBaseUrl, Plan.TempFolder, Plan.Download);
    RunningDownload = download;
    if (KeepDownload)
        download->keepPartOnCancel();
    connect(download, &BackgroundJob::progressChanged, this, [this, download] { Details = download->Details(); });
    connect(download, &BackgroundJob::stateChanged, this, [this, download] {
        const bool retrying = download->State() == DownloadState::WaitingToRetry;
        if (retrying != Retrying) {
            Retrying = retrying;
            emit stateChanged();
        }
    });
    RunPart(download, [this, download](JobEnd end, const QString &message) {
        KeptBytes = download->KeptBytes();
        Retrying = false;
        AfterStep(end, message, [this] { Plan.CheckDownload ? Verify() : Extract(); });
    });
}

void GameJob::Verify()
{
    EnterPhase(Step, GameJobState::Verifying);
    RunPart(Plan.CheckDownload(ArchivePath()), [this](JobEnd end, const QString &message) {
        AfterStep(end, message, [this, message] { Finish(JobEnd::Succeeded, message); });
    });
}

void GameJob::Extract()
{
    EnterPhase(Step, GameJobState::Extracting);
    const QString archive = ArchivePath();
    auto *extraction = new ExtractionJob(archive, Plan.GamesFolder, Plan.GameFolderName,
                                         Plan.Kind == GameJobKind::Update ? ExtractionMode::Update
                                                                          : ExtractionMode::Install);
    extraction->setUnpackedLimit(Plan.MaxUnpackedBytes);
    extraction->setFreeBytesQuery(Plan.FreeBytes);
    SetProgress({0, Details.Received}); // the archive's size, as the download wrote it
    RunPart(extraction,
            [this](JobEnd end, const QString &message) { AfterStep(end, message, [this] { CleanUp(JobEnd::Succeeded, {}); }); });
}

// The folder goes off the UI thread; the step ends when it is gone and the minimum time has
// passed, whichever comes later.
void GameJob::RemoveGame()
{
    EnterPhase(Step, GameJobState::Removing);
    QElapsedTimer clock;
    clock.start();
    RunPart(new FolderRemovalJob(QDir(Plan.GamesFolder).filePath(Plan.GameFolderName), Plan.GamesFolder),
            [this, clock](JobEnd end, const QString &message) {
                const auto left = std::max(Plan.MinimumRemovalTime - std::chrono::milliseconds(clock.elapsed()),
                                           std::chrono::milliseconds(0));
                QTimer::singleShot(left, this, [this, end, message] {
                    AfterStep(end, message, [this] { CleanUp(JobEnd::Succeeded, {}); });
                });
            });
}

// A step that ended well goes on to `next`; a failed or cancelled one cleans up and ends so.
void GameJob::AfterStep(JobEnd end, const QString &message, const std::function<void()> &next)
{
    if (end == JobEnd::Succeeded) {
        next();
        return;
    }
    Stopped = Step;
    CleanUp(end, message);
}

void GameJob::CleanUp(JobEnd end, const QString &message)
{
    EnterPhase(Step, GameJobState::CleaningUp);
    auto *removal = new FolderRemovalJob(Plan.TempFolder, Plan.WorkFolder);
    removal->setKeep(&PartialDownload::IsKeptForResume);
    RunPart(removal,
            [this, end, message](JobEnd cleaned, const QString &problem) {
                if (cleaned != JobEnd::Succeeded)
                    CleanUpFailure = problem;
                Finish(end, message);
            });
}
