#include "library/GameJob.h"

#include "download/FileDownloadJob.h"
#include "download/PartialDownload.h"
#include "library/ArchiveEndJob.h"
#include "library/ExtractionJob.h"
#include "library/FolderRemovalJob.h"
#include "library/GameFilesRemovalJob.h"
#include "library/GameRecord.h"
#include "library/GrowingArchive.h"
#include "library/PlacedManifest.h"
#include "library/PlayerFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <variant>

GameJob::GameJob(GameJobPlan plan, QObject *parent) : BackgroundJob(parent), Plan(std::move(plan)) {}

GameJobState GameJob::State() const
{
    return StateOf(Step, GameJobState::Done, GameJobState::Failed, GameJobState::Cancelled);
}

QString GameJob::ArchivePath() const
{
    return QString::fromStdString(PlayerFolders::DownloadFile(Plan.TempFolder, Plan.ArchiveName.toStdString()).string());
}

bool GameJob::DownloadRetrying() const
{
    return Step == GameJobState::Downloading && RunningDownload
        && RunningDownload->State() == DownloadState::WaitingToRetry;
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

void GameJob::StopWork()
{
    BackgroundJob::StopWork();
    if (Stream)
        Stream->Abandon();
    if (StreamedExtraction)
        StreamedExtraction->cancel();
}

// The job's temporary folder is made, what an older launcher kept of the archive moved into
// it, and a whole archive an earlier job kept looked for, off the UI thread. A kept archive needs only the size query that confirms it is still the server's
// (the plain road: the end fetched first would be bytes it already holds).
void GameJob::Download()
{
    EnterPhase(Step, GameJobState::Downloading);
    const std::filesystem::path archive = ArchivePath().toStdString();
    const std::filesystem::path older =
        Plan.OlderTempFolder.empty() ? std::filesystem::path() : Plan.OlderTempFolder / archive.filename();
    RunInBackground([this, mail = Mailbox(), folder = Plan.TempFolder, archive, older] {
        // Twice: a job ending beside this one may remove the empty parent in between.
        std::error_code error;
        for (int attempt = 0; attempt < 2 && !std::filesystem::is_directory(folder, error); ++attempt)
            std::filesystem::create_directories(folder, error);
        const bool made = std::filesystem::is_directory(folder, error);
        if (made && !older.empty())
            PartialDownload::MoveKept(older, archive);
        const bool kept = made && PartialDownload::HoldsEveryByte(archive);
        mail.Post([=, this] { ChooseRoad(made, kept); });
    });
}

void GameJob::ChooseRoad(bool folderMade, bool archiveKept)
{
    if (IsCancelRequested())
        return AfterStep(JobEnd::Cancelled, {}, {});
    if (!folderMade) {
        Stopped = Step;
        DownloadWhy = DownloadFailure{.Fault = DownloadFault::FolderNotMade,
                                      .Text = QString::fromStdString(Plan.TempFolder.string()),
                                      .File = Plan.ArchiveName};
        CleanUp(JobEnd::Failed, {});
        return;
    }
    if (Plan.Kind == GameJobKind::Update && Plan.ChangesOnly && !archiveKept && !TriedChangesOnly)
        return UpdateChangesOnly();
    const bool extracts = Plan.Kind == GameJobKind::Install || Plan.Kind == GameJobKind::Update;
    if (extracts && Plan.ExtractWhileDownloading && !archiveKept
        && !FileDownloadJob::UrlFor(Plan.DownloadBaseUrl, Plan.ArchiveName).isEmpty())
        FetchArchiveEnd();
    else
        StartDownload();
}

// The update that fetches only what changed; the bar shows the bytes it fetched. Where it
// cannot (no ranges, a range that lies, no manifest), the game is as it was and the update
// archive comes whole, as for a plain update.
void GameJob::UpdateChangesOnly()
{
    TriedChangesOnly = true;
    ChangesOnlyUpdate *update = Plan.ChangesOnly(ChangesOnlyUpdateSource{
        Plan.GamesFolder / Plan.GameFolderName.toStdString(), Plan.TempFolder, Plan.DownloadBaseUrl,
        Plan.GameFolderName.toStdString(), Plan.GameVersion.toStdString(), Plan.InstalledVersion.toStdString(),
        Plan.ArchiveName, Plan.Download});
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Before the part's report reaches this job's: the bar reads the details as it paints it.
    connect(update, &BackgroundJob::progressChanged, this, [this, update, clock](const JobProgress &progress) {
        if (update->Assembling())
            EnterPhase(Step, GameJobState::Extracting);
        else
            Details = DownloadProgress{progress.Done, progress.Total, clock->elapsed(), 0};
    });
    connect(update, &BackgroundJob::stateChanged, this, [this, update] {
        if (update->Assembling())
            EnterPhase(Step, GameJobState::Extracting);
    });
    RunPart(update, [this, update](JobEnd end, const QString &message) {
        if (end == JobEnd::Failed && update->NeedsWholeArchive())
            return ChooseRoad(true, false);
        AfterStep(end, message, [this] { CleanUp(JobEnd::Succeeded, {}); });
    });
}

// The archive's end first: with its central directory in hand the extraction starts beside
// the download. A server without ranges, or an end that is not a ZIP archive's, leaves the
// usual way (the whole download, then the extraction), which also reports what is wrong; so
// does an archive no longer than its end, which has nothing to gain beside its download.
void GameJob::FetchArchiveEnd()
{
    auto *end = new ArchiveEndJob(FileDownloadJob::UrlFor(Plan.DownloadBaseUrl, Plan.ArchiveName), Plan.Download);
    RunPart(end, [this, end](JobEnd ended, const QString &message) {
        if (ended == JobEnd::Cancelled)
            return AfterStep(ended, message, {});
        if (ended == JobEnd::Succeeded && end->Result().Offset > 0)
            StartStreamedExtraction(*end);
        StartDownload();
    });
}

void GameJob::StartStreamedExtraction(const ArchiveEndJob &end)
{
    const FileRangeJob::Stretch &got = end.Result();
    Stream = std::make_shared<GrowingArchive>(PartialDownload::PartPath(ArchivePath().toStdString()), got.File.Length,
                                              got.Offset, got.Bytes);
    ExtractionJob *extraction = MakeExtraction();
    StreamedExtraction = extraction;
    extraction->setStream(Stream);
    connect(extraction, &BackgroundJob::progressChanged, this, [this](const JobProgress &progress) {
        if (DownloadEnd)
            SetProgress(progress); // the bar follows the download until its end
    });
    connect(extraction, &BackgroundJob::finished, this, [this, extraction](JobEnd end, const QString &message) {
        StreamedEnd = StepEnd{end, message, extraction->StreamBroke(), extraction->Failure()};
        extraction->deleteLater();
        Settle();
    });
    extraction->start();
}

void GameJob::StartDownload()
{
    DownloadSettings settings = Plan.Download;
    settings.KeepRecordOfWholeFile = true; // until the archive is extracted or checked
    if (Stream)
        settings.WrittenUpTo = [stream = Stream](std::int64_t bytes) { stream->WrittenUpTo(bytes); };
    auto *download = new FileDownloadJob(Plan.ArchiveName, Plan.DownloadBaseUrl,
                                          QString::fromStdString(Plan.TempFolder.string()), settings);
    RunningDownload = download;
    if (KeepDownload)
        download->keepPartOnCancel();
    connect(download, &BackgroundJob::progressChanged, this, [this, download] { Details = download->Details(); });
    // The download's own states show as one of the job's: whether a retry is waiting.
    connect(download, &BackgroundJob::stateChanged, this, &BackgroundJob::stateChanged);
    RunPart(download, [this, download](JobEnd end, const QString &message) {
        KeptBytes = download->KeptBytes();
        ArchiveWhole = end == JobEnd::Succeeded;
        if (end == JobEnd::Failed)
            DownloadWhy = download->Failure();
        if (Stream) {
            Stream->DownloadEnded(end == JobEnd::Succeeded, ArchivePath().toStdString());
            DownloadEnd = StepEnd{end, message, false, std::nullopt};
            return Settle();
        }
        AfterStep(end, message, [this] { Plan.CheckDownload ? Verify() : Extract(); });
    });
}

// The download and the extraction beside it: each may still run; once both have ended, what
// follows. A refused archive stops the download at once (nothing of it is kept); a stream
// that broke leaves the usual extraction of the whole file.
void GameJob::Settle()
{
    const bool refused = StreamedEnd && StreamedEnd->End == JobEnd::Failed && !StreamedEnd->StreamBroke;
    if (!DownloadEnd) {
        if (refused && RunningDownload)
            RunningDownload->cancel();
        return;
    }
    if (!StreamedEnd) {
        if (DownloadEnd->End != JobEnd::Succeeded) {
            Stream->Abandon();
            if (StreamedExtraction)
                StreamedExtraction->cancel();
        } else {
            EnterPhase(Step, GameJobState::Extracting);
            if (StreamedExtraction)
                SetProgress(StreamedExtraction->Progress());
        }
        return;
    }
    const StepEnd download = *std::exchange(DownloadEnd, std::nullopt);
    const StepEnd extraction = *std::exchange(StreamedEnd, std::nullopt);
    Stream.reset();
    if (refused) {
        ExtractionWhy = extraction.Extraction;
        Stopped = GameJobState::Extracting;
        return CleanUp(JobEnd::Failed, extraction.Message);
    }
    if (download.End != JobEnd::Succeeded)
        return AfterStep(download.End, download.Message, {});
    if (extraction.StreamBroke)
        return Extract();
    EnterPhase(Step, GameJobState::Extracting);
    AfterStep(extraction.End, extraction.Message, [this] { CleanUp(JobEnd::Succeeded, {}); });
}

void GameJob::Verify()
{
    EnterPhase(Step, GameJobState::Verifying);
    RunPart(Plan.CheckDownload(ArchivePath()), [this](JobEnd end, const QString &message) {
        AfterStep(end, message, [this, message] {
            // The checked file runs next: it is no longer kept for a later job.
            RunInBackground([this, mail = Mailbox(), archive = ArchivePath().toStdString(), message] {
                PartialDownload::Release(archive);
                mail.Post([this, message] { Finish(JobEnd::Succeeded, message); });
            });
        });
    });
}

ExtractionJob *GameJob::MakeExtraction()
{
    auto *extraction = new ExtractionJob(ArchivePath(), QString::fromStdString(Plan.GamesFolder.string()), Plan.GameFolderName,
                                         Plan.Kind == GameJobKind::Update ? ExtractionMode::Update
                                                                          : ExtractionMode::Install);
    extraction->setParent(this);
    extraction->setUnpackedLimit(Plan.MaxUnpackedBytes);
    extraction->setFreeBytesQuery(Plan.FreeBytes);
    // The validators the download recorded beside the archive name the very file extracted.
    extraction->setOnPlaced([archive = ArchivePath().toStdString(), name = Plan.ArchiveName.toStdString(),
                             version = Plan.GameVersion.toStdString(), update = Plan.Kind == GameJobKind::Update](
                                const ArchivePlan &plan, const std::filesystem::path &game) {
        const ManifestArchive source{name, version, PartialDownload::LoadRecord(archive).value_or(PartValidators{})};
        RecordPlacedManifest(game, plan, source, update);
    });
    return extraction;
}

void GameJob::Extract()
{
    EnterPhase(Step, GameJobState::Extracting);
    SetProgress({0, Details.Received}); // the archive's size, as the download wrote it
    ExtractionJob *extraction = MakeExtraction();
    RunPart(extraction, [this, extraction](JobEnd end, const QString &message) {
        if (end == JobEnd::Failed)
            ExtractionWhy = extraction->Failure();
        AfterStep(end, message, [this] { CleanUp(JobEnd::Succeeded, {}); });
    });
}

// The folder goes off the UI thread (or, keeping the player's files, the game's own files,
// after its manifest was read there); the step ends when the removal is done and the minimum
// time has passed, whichever comes later.
void GameJob::RemoveGame()
{
    EnterPhase(Step, GameJobState::Removing);
    const std::filesystem::path game = Plan.GamesFolder / Plan.GameFolderName.toStdString();
    if (!Plan.KeepPlayersFiles)
        return RunRemoval(new FolderRemovalJob(QString::fromStdString(game.string()),
                                               QString::fromStdString(Plan.GamesFolder.string())));
    RunInBackground([this, mail = Mailbox(), game] {
        auto manifest = std::make_shared<std::variant<GameManifest, GameRecord::ManifestLoadFailure>>(
            GameRecord::LoadManifest(game));
        mail.Post([this, game, manifest] {
            if (auto *loaded = std::get_if<GameManifest>(manifest.get()))
                RunRemoval(new GameFilesRemovalJob(game, std::move(*loaded)));
            else
                RunRemoval(new FolderRemovalJob(QString::fromStdString(game.string()),
                                                QString::fromStdString(Plan.GamesFolder.string())));
        });
    });
}

template <typename Removal> void GameJob::RunRemoval(Removal *removal)
{
    QElapsedTimer clock;
    clock.start();
    RunPart(removal, [this, removal, clock](JobEnd end, const QString &message) {
        if (end == JobEnd::Failed)
            RemovalWhy = removal->Failure();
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

// The Temp folder goes, but for what a later job continues from: a part the download kept,
// and the whole archive when the job stopped before it was done with it (see KeepsArchive()).
void GameJob::CleanUp(JobEnd end, const QString &message)
{
    EnterPhase(Step, GameJobState::CleaningUp);
    const bool keepWhole = KeepsArchive(end);
    if (keepWhole && ArchiveWhole)
        KeptBytes = Details.Received;
    auto *removal = new FolderRemovalJob(QString::fromStdString(Plan.TempFolder.string()),
                                         QString::fromStdString(Plan.WorkFolder.string()));
    if (!Plan.OlderTempFolder.empty())
        removal->setRemoveEmptyParent(); // the job's folder lies in Temp: no empty Temp stays
    removal->setKeep([keepWhole, archive = Plan.ArchiveName.toStdString()](const std::filesystem::path &entry) {
        const bool wholeArchive = entry.filename() == archive
                               || (entry.filename() == PartialDownload::RecordPath(archive)
                                   && PartialDownload::KeptBytes(entry.parent_path() / archive) < 0);
        return (keepWhole || !wholeArchive) && PartialDownload::IsKeptForResume(entry);
    });
    RunPart(removal,
            [this, removal, end, message](JobEnd cleaned, const QString &) {
                if (cleaned != JobEnd::Succeeded)
                    CleanUpFailure = removal->Failure();
                Finish(end, message);
            });
}

// The whole archive stays for the next job when this one was interrupted (the launcher ends,
// the player logs out) before it was done with it, or when the size query that was to confirm
// a kept archive stayed without an answer beyond the retries (the download kept it, as it
// keeps a part). A cancel by the player, a refused or damaged archive, a failed extraction and
// a success leave nothing.
bool GameJob::KeepsArchive(JobEnd end) const
{
    return (KeepDownload && end == JobEnd::Cancelled) || (Stopped == GameJobState::Downloading && KeptBytes > 0);
}
