// Verify of an installed game, off the UI thread: every file of its manifest is read once,
// by several threads, and compared in size and CRC-32 (see GameFileCheck.h). Files the
// manifest does not name (saves, settings) are never opened. A game installed before
// manifests has none in its record: given where its archive lies, the job makes it first
// from the archive's central directory (see ManifestFetchJob.h) and then verifies.
//   (FetchingManifest ->) Checking -> Done | Failed | Cancelled
// Progress: bytes checked of the manifest's total; cancel() stops the fetch or the reads.
// The job ends Succeeded with its Result() (the game may still be damaged: that is the
// result, not a failure), Failed when no manifest can be read or made (Failure() or
// FetchFailure() says why) or Cancelled.
#pragma once

#include "library/GameFileCheck.h"
#include "library/GameManifest.h"
#include "library/GameRecord.h"
#include "library/ManifestFetchJob.h"
#include "platform/BackgroundJob.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DamagedFile {
    std::string Path;
    FileDamage Damage = FileDamage::Missing;
    std::int64_t FetchBytes = 0; // its entry's compressed size: what a repair fetches of it
};

struct VerifyResult {
    int Files = 0;              // files of the manifest
    std::int64_t Bytes = 0;     // their sizes added up
    std::vector<DamagedFile> Damaged; // in manifest order
    std::int64_t RepairBytes = 0;     // the damaged files' FetchBytes added up
};

enum class VerifyState { Idle, FetchingManifest, Checking, Done, Failed, Cancelled };

// Checks `files` of `manifest` (every one when empty) inside `gameFolder` with `workers`
// threads; blocks. `checked` gets the bytes read so far (and the sizes of files that need no
// reading), `stop` ends it early. Used by the verify and by a repair's check of its files.
VerifyResult CheckGameFiles(const std::filesystem::path &gameFolder, const GameManifest &manifest,
                            const std::vector<std::size_t> &files, int workers, std::atomic<std::int64_t> &checked,
                            const std::atomic<bool> &stop);

class VerifyJob : public BackgroundJob {
    Q_OBJECT
public:
    // Verifies the game in `gameFolder` against the manifest of its record.
    explicit VerifyJob(std::filesystem::path gameFolder, QObject *parent = nullptr);
    // Verifies against `manifest` (one just made from the archive, see ManifestFetchJob).
    VerifyJob(std::filesystem::path gameFolder, GameManifest manifest, QObject *parent = nullptr);
    ~VerifyJob() override; // never waits: the reads are told to stop

    // Where the game's archive lies: when the record holds no manifest, it is made from there.
    // Without it such a game fails with LoadFault::Missing.
    void setArchiveSource(ArchiveSource source) { Source = std::move(source); }

    // Threads that read (default: ReadingThreadCount()).
    void setWorkerCount(int count) { Workers = count; }

    VerifyState State() const;
    // After Succeeded.
    const VerifyResult &Result() const { return Outcome; }
    // After Failed: why no manifest could be read (Missing: none, and no archive to make it).
    std::optional<GameRecord::ManifestLoadFailure> Failure() const { return LoadFailure; }
    // After Failed: why the missing manifest could not be made from the archive.
    const std::optional<ManifestFetchFailure> &FetchFailure() const { return MakeFailure; }
    // True when the manifest was made from the archive by this job (and is now in the record).
    bool MadeManifest() const { return Made; }
    // The manifest the game was checked against (after Succeeded): what a repair needs.
    const GameManifest &Manifest() const { return *Checked; }
    // The same, kept alive by its holder after the job has gone.
    std::shared_ptr<const GameManifest> SharedManifest() const { return Checked; }

private:
    struct Shared;
    void Begin() override;
    void StopWork() override;
    void FetchManifest();
    void Check(std::shared_ptr<const GameManifest> manifest);

    std::filesystem::path GameFolder;
    std::optional<GameManifest> Given;
    std::optional<ArchiveSource> Source;
    int Workers;
    std::shared_ptr<Shared> Work;
    VerifyState Phase = VerifyState::Idle;
    VerifyResult Outcome;
    std::shared_ptr<const GameManifest> Checked = std::make_shared<const GameManifest>();
    std::optional<GameRecord::ManifestLoadFailure> LoadFailure;
    std::optional<ManifestFetchFailure> MakeFailure;
    bool Made = false;
};
