// Repair of a verified game, off the UI thread: only the damaged files' entries are fetched
// again, by range, from the very archive the manifest names (its validator must be the
// manifest's: bytes of two archives are never spliced), nearby ranges in one request. Each
// entry is checked (local header, size, CRC-32) as it is written into a staging folder beside
// the game; only when every one is whole are the damaged files replaced, each by a rename,
// and checked again. A failure or a cancel before that leaves the game as it was; a failure
// while placing puts back what was moved aside.
//   Checking (HEAD) -> Fetching -> Placing -> Verifying -> Done | Failed | Cancelled
// Progress: bytes fetched of the bytes the ranges hold. Cancel is honoured until Placing.
#pragma once

#include "download/DownloadSettings.h"
#include "library/GameManifest.h"
#include "platform/BackgroundJob.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class RepairState { Idle, Checking, Fetching, Placing, Verifying, Done, Failed, Cancelled };

// Why a repair failed; the window makes the words.
enum class RepairFault {
    ArchiveChanged,   // the service's archive is another one now (offer the update instead)
    NoValidator,      // the manifest or the server names no validator to compare
    NoRanges,         // the server does not serve ranges of the archive
    Transport,        // the connection failed (Detail: libcurl's text, for the log only)
    BadStatus,        // a reply that is not 2xx (HttpStatus)
    BadReply,         // a reply that is not the range asked for (status, Content-Range, length)
    EntryDamaged,     // an entry fetched does not match its manifest line (Path)
    UnsupportedEntry, // an entry compressed in a way a range fetch cannot write (Path)
    NotInManifest,    // a file to repair that the manifest does not hold (Path)
    StagingFailed,    // the staging folder could not be made or written
    PlacingFailed,    // a file could not be put in place (Path); the game was put back
    StillDamaged,     // a placed file did not verify (Path); the game was put back
};
struct RepairFailure {
    RepairFault Fault = RepairFault::Transport;
    std::string Path;
    long HttpStatus = 0;
    QString Detail;
};

struct RepairResult {
    int Files = 0;                  // files replaced
    std::int64_t FetchedBytes = 0;  // bytes of the archive that arrived
};

class RepairJob : public BackgroundJob {
    Q_OBJECT
public:
    // Repairs the files `paths` (from a verify's damaged list) of the game in `gameFolder`
    // whose manifest is `manifest`, from the archives at `baseUrl` (see FileDownloadJob::UrlFor).
    RepairJob(std::filesystem::path gameFolder, GameManifest manifest, std::vector<std::string> paths,
              QString baseUrl, DownloadSettings settings, QObject *parent = nullptr);
    ~RepairJob() override; // never waits: the work is told to stop

    // The bytes the ranges will fetch: what the window shows before the repair starts.
    std::int64_t PlannedBytes() const;

    RepairState State() const;
    const RepairResult &Result() const { return Outcome; }
    std::optional<RepairFailure> Failure() const { return Fault; }

private:
    struct Work;
    void Begin() override;
    void StopWork() override;

    std::filesystem::path GameFolder;
    GameManifest Manifest;
    std::vector<std::string> Paths;
    QString BaseUrl;
    DownloadSettings Settings;
    std::shared_ptr<Work> Running;
    RepairState Phase = RepairState::Idle;
    RepairResult Outcome;
    std::optional<RepairFailure> Fault;
};
