// One install, update or delete of a game, or the launcher's own update, from the first byte
// downloaded to the temporary folder cleaned up:
//   install, update:  Downloading -> Extracting -> CleaningUp -> Done
//     (when the server serves ranges the archive's end comes first and the extraction runs
//     beside the download, each entry written once it has arrived; Extracting is then what
//     is left after the last byte)
//   delete:           Removing -> CleaningUp -> Done
//   launcher update:  Downloading -> Verifying -> Done (the checked file is what runs next)
//   update that fetches only what changed (see ChangesOnlyUpdate.h): Downloading while it
//     fetches, Extracting while it checks and switches the new version in, then CleaningUp;
//     where only the whole archive can do it, the plain update follows

// A failure or a cancel in any step also cleans up first, then ends Failed or Cancelled; an
// update that fails leaves the old game whole (see ExtractionJob). The clean-up spares a
// download's kept part (see PartialDownload.h): after interrupt(), or when the connection
// stayed lost beyond the retries, the next job for the same archive continues from it. The
// whole archive keeps its record until it has been extracted or checked: after interrupt()
// (or a kill) in between, the next job for it only confirms with a size query that the
// server's file is still the same, then extracts or checks it without fetching it again.
// Progress is that of the running step: bytes downloaded, then bytes extracted, of the
// archive's size.
#pragma once

#include "download/DownloadFailure.h"
#include "download/DownloadProgress.h"
#include "library/ExtractionFailure.h"
#include "download/DownloadSettings.h"
#include "library/ChangesOnlyUpdate.h"
#include "library/JobEndNotice.h"
#include "library/RemovalFailure.h"
#include "platform/BackgroundJob.h"

#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class ExtractionJob;
class FileDownloadJob;
class ArchiveEndJob;
class GrowingArchive;

enum class GameJobState { Idle, Downloading, Verifying, Extracting, Removing, CleaningUp, Done, Failed, Cancelled };

struct GameJobPlan {
    GameJobKind Kind = GameJobKind::Install;
    // Install and update: the archive's file name on the service and where it is fetched from.
    QString ArchiveName;
    QString DownloadBaseUrl;
    DownloadSettings Download = DownloadSettings::FromEnvironment();
    // The archive goes into TempFolder, which lies inside WorkFolder and is removed at the end
    // (all three from the player's folders, see PlayerFolders.h).
    std::filesystem::path TempFolder;
    std::filesystem::path WorkFolder;
    // The folder TempFolder lies in (Temp/, where an older launcher kept this archive's part
    // or whole file before each job had its own folder): what it kept there is moved into
    // TempFolder at the start, and it goes at the end when nothing else is left in it. Empty:
    // TempFolder stands alone.
    std::filesystem::path OlderTempFolder;
    // The game lives in GamesFolder/GameFolderName.
    std::filesystem::path GamesFolder;
    QString GameFolderName;
    // Install and update: the game's version the archive brings (the catalog's server
    // version), kept in the game's manifest.
    QString GameVersion;
    // Update: the installed version as the game's program tells it (may be empty).
    QString InstalledVersion;
    // The most the archive's files may add up to (-1 = no bound), and the free bytes of the
    // disk (unset = not checked).
    std::int64_t MaxUnpackedBytes = -1;
    std::function<std::int64_t()> FreeBytes;
    // Delete: the removal step lasts at least this long (the bar runs over it).
    std::chrono::milliseconds MinimumRemovalTime{0};
    // Delete: the player's own files stay (see GameFilesRemovalJob): only the files of the
    // game's manifest, its record and the folders they leave empty go. Without a readable
    // manifest the whole folder goes, as it does when this is false.
    bool KeepPlayersFiles = false;
    // Install and update: extract while downloading where the server allows it.
    bool ExtractWhileDownloading = true;
    // Update: the update that fetches only what changed, tried before the update archive is
    // downloaded whole (unset: the whole archive, merged over the game).
    ChangesOnlyUpdateFactory ChangesOnly;
    // Launcher update: the job that checks the downloaded file (made when the download is
    // whole; it ends Succeeded when the file may run).
    std::function<BackgroundJob *(const QString &downloadedFile)> CheckDownload;
};

class GameJob : public BackgroundJob {
    Q_OBJECT
public:
    explicit GameJob(GameJobPlan plan, QObject *parent = nullptr);

    // Stops like cancel(), but a running download keeps what has arrived (the launcher ends,
    // the player is logged out).
    void interrupt();

    GameJobKind Kind() const { return Plan.Kind; }
    GameJobState State() const;
    // The step a failure or a cancel happened in (Idle while none did).
    GameJobState StoppedDuring() const { return Stopped; }
    // While downloading: the last report of the transfer in full.
    DownloadProgress DownloadDetails() const { return Details; }
    // While downloading: the connection was lost and the next attempt waits (stateChanged()
    // fires when this changes).
    bool DownloadRetrying() const;
    // After the end: the bytes of the archive kept for the next job (0 = none).
    std::int64_t KeptDownloadBytes() const { return KeptBytes; }
    QString ArchivePath() const;
    // Why the temporary folder could not be removed at the end; none when it could. The job
    // does not fail for it: the game is what it says.
    const std::optional<RemovalFailure> &CleanUpProblem() const { return CleanUpFailure; }
    // After a delete that failed in its removal step: why (the end's message is then empty).
    const std::optional<RemovalFailure> &RemovalFailed() const { return RemovalWhy; }
    // After a job that failed in its download step: why (the end's message is then empty).
    const std::optional<DownloadFailure> &DownloadFailed() const { return DownloadWhy; }
    // After a job that failed in its extraction (the archive refused or damaged, a file not
    // written, the game not placed): why (the end's message is then empty).
    const std::optional<ExtractionFailure> &ExtractionFailed() const { return ExtractionWhy; }

private:
    struct StepEnd {
        JobEnd End;
        QString Message;
        bool StreamBroke = false;
        std::optional<ExtractionFailure> Extraction;
    };

    void Begin() override;
    void StopWork() override;
    void Download();
    void ChooseRoad(bool folderMade, bool archiveKept);
    void UpdateChangesOnly();
    void FetchArchiveEnd();
    void StartStreamedExtraction(const ArchiveEndJob &end);
    void StartDownload();
    void Settle();
    ExtractionJob *MakeExtraction();
    void Verify();
    void Extract();
    void RemoveGame();
    template <typename Removal> void RunRemoval(Removal *removal);
    void AfterStep(JobEnd end, const QString &message, const std::function<void()> &next);
    void CleanUp(JobEnd end, const QString &message);
    bool KeepsArchive(JobEnd end) const;

    GameJobPlan Plan;
    GameJobState Step = GameJobState::Idle;
    GameJobState Stopped = GameJobState::Idle;
    DownloadProgress Details;
    QPointer<FileDownloadJob> RunningDownload;
    // Extraction beside the download: its archive, the job, and how each of the two ended.
    std::shared_ptr<GrowingArchive> Stream;
    QPointer<ExtractionJob> StreamedExtraction;
    std::optional<StepEnd> DownloadEnd;
    std::optional<StepEnd> StreamedEnd;
    bool KeepDownload = false;
    bool TriedChangesOnly = false;
    bool ArchiveWhole = false; // the download put the whole archive in place, its record beside it
    std::int64_t KeptBytes = 0;
    std::optional<RemovalFailure> CleanUpFailure;
    std::optional<DownloadFailure> DownloadWhy;
    std::optional<RemovalFailure> RemovalWhy;
    std::optional<ExtractionFailure> ExtractionWhy;
};
