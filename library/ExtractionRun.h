// The blocking part of an extraction, run on the job's thread: check the archive, extract
// into a staging folder with parallel workers, move into place; the staging folder is
// removed whatever happens.
#pragma once

#include "library/ExtractionFailure.h"
#include "library/ExtractionState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ExtractionRun {
    struct Events {
        std::function<void(ExtractionState)> Phase;
        // extracted bytes, archive bytes, entry count, folder entries; throttled, and once
        // more at the end of a successful run
        std::function<void(std::int64_t, std::int64_t, int, int)> Progress;
    };
    struct Outcome {
        ExtractionState State = ExtractionState::Failed;
        std::optional<ExtractionFailure> Failure; // when Failed
        bool StreamBroke = false; // failed because the download under it broke, not for the archive
    };

    std::filesystem::path Archive;
    // When set, the archive is read from it while it downloads (Archive is then unused).
    std::shared_ptr<class GrowingArchive> Stream;
    std::filesystem::path GamesFolder;
    std::string FolderName;
    ExtractionMode Mode = ExtractionMode::Install;
    int Workers = 2;
    // The most the archive's files may add up to; -1 = no bound.
    std::int64_t MaxUnpackedBytes = -1;
    // When set, the planned total and 100 MiB to spare must fit in the free bytes it gives
    // (-1 = unknown, which counts as no room).
    std::function<std::int64_t()> FreeBytes;
    std::chrono::milliseconds ReportInterval{50};
    Events Report;
    // Called on the run's thread with the plan the game was placed from and the folder that now
    // holds it: the game folder after an install; for an update of an installed game, the new
    // version assembled beside it, before the one switch (UpdateBesideGame.h).
    std::function<void(const struct ArchivePlan &, const std::filesystem::path &)> Placed;

    Outcome Execute();
    // Thread-safe; honoured until the staged files start moving into place.
    void Cancel();

private:
    struct ArchiveOpener Opener() const;
    std::optional<Outcome> CheckWholeArchive();
    Outcome Extract(const struct ArchivePlan &plan, const std::filesystem::path &staging);
    std::optional<ExtractionFailure> RefuseUnpackedSize(std::int64_t unpackedBytes) const;

    std::atomic<bool> Stop{false};
    std::atomic<bool> CancelRequested{false};
};
