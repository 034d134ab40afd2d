// Archive entries fetched again by range into a staging folder: the entries' stretches of
// their archive, nearby ones coalesced into one request, each reply checked to be exactly the
// range asked for (206, its Content-Range, its length) of the very file the validators name,
// and every entry checked (local header, size, CRC-32) as it is written. A repair fetches the
// damaged files this way, an update the entries that changed. Blocks: run it off the UI thread.
#pragma once

#include "download/PartialDownload.h"
#include "library/GameManifest.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TransferRequest;

struct EntryRange {
    std::uint32_t Archive = 0;
    std::int64_t Start = 0, End = 0; // [Start, End) of the archive
    std::vector<std::size_t> Files;  // manifest indices, in offset order
};

// Ranges less than this apart are fetched in one request (the bytes between are dropped).
inline constexpr std::int64_t CoalesceGapBytes = 64 * 1024;

// The ranges that fetch `files` (manifest indices): one per stretch of nearby entries.
std::vector<EntryRange> PlanEntryRanges(const GameManifest &manifest, std::vector<std::size_t> files);
// The bytes those ranges hold.
std::int64_t RangeBytes(const std::vector<EntryRange> &ranges);

enum class RangeFetchFault {
    Cancelled,
    Transport,     // the connection failed (Detail)
    BadReply,      // a reply that is not the range asked for (Status)
    EntryDamaged,  // an entry does not match its manifest line (Path)
    StagingFailed, // a staging file could not be written (Path)
};
struct RangeFetchFailure {
    RangeFetchFault Fault = RangeFetchFault::Transport;
    std::string Path;
    long Status = 0;
    QString Detail;
};

struct RangeFetch {
    const GameManifest &Manifest;
    // The request for each archive of the manifest, made by the caller (which has checked
    // the archive is still the manifest's).
    std::function<TransferRequest &(std::uint32_t archive)> RequestFor;
    int StagingFd = -1;
    // The staging file's name for a manifest index.
    std::function<std::string(std::size_t)> StagedName;
    const std::atomic<bool> &Stop;
    std::atomic<std::int64_t> &Fetched; // bytes that arrived, added to
    std::function<void()> Report;       // called now and then while bytes arrive
};

// Fetches `ranges` into the staging folder; nothing when every entry was written whole.
std::optional<RangeFetchFailure> FetchEntryRanges(const RangeFetch &fetch, const std::vector<EntryRange> &ranges);
