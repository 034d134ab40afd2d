// Extraction of a downloaded game archive into Games/<Folder>, run off the UI thread: the
// whole archive is checked, extracted into a staging folder by parallel workers, then moved
// into place (see GamePlacement.h). The UI observes it through its signals.
#pragma once

#include "library/ExtractionState.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class WorkerChannel;
struct ExtractionRun;

class ExtractionJob : public QObject {
    Q_OBJECT
public:
    ExtractionJob(const QString &archivePath, const QString &gamesFolder, const QString &folderName,
                  ExtractionMode mode, QObject *parent = nullptr);
    ~ExtractionJob() override; // never waits: a running extraction is told to stop

    void start();
    // Stops before the game folder is touched; too late once the files are being placed.
    void cancel();

    // Number of threads that write files (default: 2, or 1 on a single core).
    void setWorkerCount(int count) { Workers = count; }
    // The most the archive's files may add up to (-1 = no bound, the default), and where the
    // free bytes of the disk come from (unset = not checked); both are checked before a byte
    // is written. The query runs on the extraction's thread.
    void setUnpackedLimit(std::int64_t bytes) { MaxUnpackedBytes = bytes; }
    void setFreeBytesQuery(std::function<std::int64_t()> query) { FreeBytes = std::move(query); }

    ExtractionState State() const { return CurrentState; }
    std::int64_t ExtractedBytes() const { return Extracted; }
    std::int64_t ArchiveBytes() const { return Archive; }
    int ZipEntryCount() const { return EntryCount; }
    int ZipFolderEntries() const { return FolderEntries; }
    QString Message() const { return FailureMessage; }
    bool IsFinished() const;

signals:
    void StateChanged(ExtractionState state);
    // ArchiveBytes is known from the first report on. ExtractedBytes never decreases and
    // reaches ArchiveBytes exactly, in a last report just before Succeeded.
    void ProgressChanged(std::int64_t extractedBytes, std::int64_t archiveBytes);
    // Exactly once: Succeeded, Failed (with a human-readable message) or Cancelled.
    void Finished(ExtractionState state, const QString &message);

private:
    void Enter(ExtractionState state);
    void Report(std::int64_t extracted, std::int64_t archive, int entries, int folders);
    void End(ExtractionState state, const QString &message);

    QString ArchivePath;
    QString GamesFolder;
    QString FolderName;
    ExtractionMode Mode;
    int Workers = 0;
    std::int64_t MaxUnpackedBytes = -1;
    std::function<std::int64_t()> FreeBytes;
    std::shared_ptr<WorkerChannel> Channel;
    std::shared_ptr<ExtractionRun> Run;
    ExtractionState CurrentState = ExtractionState::Idle;
    std::int64_t Extracted = 0;
    std::int64_t Archive = 0;
    int EntryCount = 0;
    int FolderEntries = 0;
    QString FailureMessage;
};
