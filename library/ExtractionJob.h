// Extraction of a downloaded game archive into Games/<Folder>, run off the UI thread: the
// whole archive is checked, extracted into a staging folder by parallel workers, then moved
// into place (see GamePlacement.h). Progress counts the archive's bytes extracted so far.
#pragma once

#include "library/ExtractionFailure.h"
#include "library/ExtractionState.h"
#include "platform/BackgroundJob.h"

#include <algorithm>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

struct ExtractionRun;
class GrowingArchive;

class ExtractionJob : public BackgroundJob {
    Q_OBJECT
public:
    ExtractionJob(const QString &archivePath, const QString &gamesFolder, const QString &folderName,
                  ExtractionMode mode, QObject *parent = nullptr);
    ~ExtractionJob() override; // never waits: a running extraction is told to stop

    // Number of threads that write files (default: ExtractionWorkersFor the usable cores).
    void setWorkerCount(int count) { Workers = count; }
    // The most the archive's files may add up to (-1 = no bound, the default), and where the
    // free bytes of the disk come from (unset = not checked); both are checked before a byte
    // is written. The query runs on the extraction's thread.
    void setUnpackedLimit(std::int64_t bytes) { MaxUnpackedBytes = bytes; }
    void setFreeBytesQuery(std::function<std::int64_t()> query) { FreeBytes = std::move(query); }
    // Reads the archive while it is being downloaded: the plan and its checks come from the
    // archive's end, each entry is written once its bytes have arrived, and the game goes into
    // place only once the whole file has arrived and ends as it was read.
    void setStream(std::shared_ptr<GrowingArchive> stream) { Stream = std::move(stream); }
    // Runs on the extraction's thread with the folder that holds the placed game (the manifest
    // is written then; for an update, before its switch: see ExtractionRun::Placed).
    void setOnPlaced(std::function<void(const struct ArchivePlan &, const std::filesystem::path &)> placed) { OnPlaced = std::move(placed); }
    // After a failure: the download under a streamed extraction broke or started anew (the
    // archive itself was not refused); the whole file can still be extracted the usual way.
    bool StreamBroke() const { return Broke; }
    // After a failure: why (the end's message is then empty).
    const std::optional<ExtractionFailure> &Failure() const { return Why; }

    // cancel() stops before the game folder is touched; too late once the files are being
    // placed. Progress: the archive's size is known from the first report on; the extracted
    // bytes never decrease and reach it exactly, in a last report just before Succeeded.
    ExtractionState State() const;
    std::int64_t ExtractedBytes() const { return Progress().Done; }
    std::int64_t ArchiveBytes() const { return std::max<std::int64_t>(Progress().Total, 0); }
    int ZipEntryCount() const { return EntryCount; }
    int ZipFolderEntries() const { return FolderEntries; }

private:
    void Begin() override;
    void StopWork() override;
    void Report(std::int64_t extracted, std::int64_t archive, int entries, int folders);

    QString ArchivePath;
    QString GamesFolder;
    QString FolderName;
    ExtractionMode Mode;
    int Workers = 0;
    std::int64_t MaxUnpackedBytes = -1;
    std::function<std::int64_t()> FreeBytes;
    std::shared_ptr<ExtractionRun> Run;
    std::shared_ptr<GrowingArchive> Stream;
    std::function<void(const struct ArchivePlan &, const std::filesystem::path &)> OnPlaced;
    bool Broke = false;
    std::optional<ExtractionFailure> Why;
    ExtractionState Phase = ExtractionState::Idle;
    int EntryCount = 0;
    int FolderEntries = 0;
};
