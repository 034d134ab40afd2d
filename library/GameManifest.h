// What "the game's own files" means: every file an install or an update placed, with the size,
// CRC-32 and mode its archive's central directory gave, and where its entry lies in that
// archive (so that a repair can fetch it again by range). A manifest names the archives its
// files came from with their validators: an update's files replace the install's of the same
// name, and each file remembers which archive holds its bytes.
//
// The file format is text, one record a line, fields separated by a tab (no name, version or
// validator holds a control character), so that it can be read by eye after a crash:
//   quorvel-manifest<TAB>1
//   archive<TAB><length><TAB><file name><TAB><version><TAB><etag><TAB><last-modified>
//   file<TAB><archive#><TAB><size><TAB><crc32, 8 hex digits><TAB><mode, octal><TAB><method>
//       <TAB><compressed size><TAB><entry offset><TAB><entry limit><TAB><path>
//   end<TAB><number of files>
// Archives are numbered from 0 in the order of their lines; every file line follows them.
#pragma once

#include "download/PartialDownload.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct ArchivePlan;

struct ManifestArchive {
    std::string Name;        // the archive's file name on the service
    std::string Version;     // the game's version it installs; may be empty
    PartValidators Validators; // its length, ETag and Last-Modified when it was downloaded
    bool operator==(const ManifestArchive &) const = default;
};

struct ManifestFile {
    std::string Path;             // relative, "/" separated, as the archive names it
    std::int64_t Size = 0;
    std::uint32_t Crc = 0;
    unsigned Mode = 0644;
    std::uint16_t Method = 0;     // the entry's compression method (ZIP_CM_*)
    std::int64_t CompressedSize = 0;
    std::int64_t EntryOffset = 0; // the entry's local header in its archive
    std::int64_t EntryLimit = 0;  // where its data ends at the latest (the next entry's header)
    std::uint32_t Archive = 0;    // index into GameManifest::Archives
    bool operator==(const ManifestFile &) const = default;
};

struct GameManifest {
    std::vector<ManifestArchive> Archives;
    std::vector<ManifestFile> Files;
    bool operator==(const GameManifest &) const = default;

    std::int64_t TotalBytes() const;
};

// Why a manifest's text was refused, and on which line (1-based; 0 for the whole text).
enum class ManifestFault {
    TooLarge,        // beyond MaxManifestBytes
    NotAManifest,    // no "quorvel-manifest" first line
    NewerFormat,     // a format version this launcher does not know
    BadLine,         // a line with unknown kind, the wrong number of fields or a bad number
    BadArchive,      // an archive's name or fields cannot be one of ours, or too many archives
    BadName,         // a path an archive entry may not have (see RefuseEntryName)
    NameTwice,       // a path given twice, or both a file and a folder of others
    BadEntry,        // sizes or places that cannot be, or an archive number beyond the list
    TooManyFiles,
    Truncated,       // no end line, or one that does not count the files given
};
struct ManifestRefusal {
    ManifestFault Fault = ManifestFault::BadLine;
    int Line = 0;
};

constexpr std::int64_t MaxManifestBytes = std::int64_t(512) << 20;
constexpr std::size_t MaxManifestFiles = 1'000'000;
constexpr std::size_t MaxManifestArchives = 256;

// The manifest's text (see the format above).
std::string WriteManifest(const GameManifest &manifest);
// Reads text written by WriteManifest, or says why it cannot be a manifest: every count,
// size and name is bounded and checked, whatever the text holds.
std::variant<GameManifest, ManifestRefusal> ReadManifest(std::string_view text);

// The manifest of the files of a checked archive plan, all from `archive`.
GameManifest ManifestOfPlan(const ArchivePlan &plan, const ManifestArchive &archive);
// `base` with `update`'s files added, each replacing the file of the same path; archives no
// file comes from any more are dropped.
GameManifest MergeManifests(const GameManifest &base, const GameManifest &update);
