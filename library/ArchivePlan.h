// The check of a whole archive's central directory before anything is written, and what
// the extraction then needs to know of it.
#pragma once

#include "library/ExtractionFailure.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct PlannedFile {
    std::uint64_t Index = 0;         // entry index in the archive
    std::string Name;                // relative path, "/" separated
    std::int64_t Size = 0;           // declared uncompressed size
    std::int64_t CompressedSize = 0;
    unsigned Mode = 0644;            // 0644, or 0755 when the stored Unix mode has an exec bit
    std::optional<std::uint16_t> Method; // compression method (ZIP_CM_*), when the directory gives it
    std::optional<std::uint32_t> Crc;    // CRC-32 of the data, when the directory gives it
    std::int64_t LocalHeaderOffset = 0;
    // Where its data must end at the latest: the next entry's local header or, for the last
    // entry, the central directory (LimitIsDirectory).
    std::int64_t DataLimit = 0;
    bool LimitIsDirectory = false;
};

struct ArchivePlan {
    std::vector<PlannedFile> Files;
    std::vector<std::string> Folders; // every folder to make (named or implied), parents first
    std::int64_t ArchiveBytes = 0;    // size of the archive file
    std::int64_t CompressedBytes = 0; // sum of the files' compressed sizes
    std::int64_t UncompressedBytes = 0;
    int ZipEntryCount = 0;
    int ZipFolderEntries = 0;         // entries whose name ends in "/"
};

// Opens the archive with libzip's consistency checks and checks every entry: only regular
// files and folders with acceptable names (see RefuseEntryName), no entry named twice, no
// name both a file and a folder, no link, device or FIFO, no encryption, a supported
// compression, no entry sharing its data with another (see RefuseOverlappingEntries). When
// libzip's checks refuse the archive, ours run without them, so that the failure names what is
// wrong where libzip's would not ("Not a zip archive" for overlapping entries). Gives the
// plan, or what was refused.
std::variant<ArchivePlan, ExtractionFailure> PlanArchive(const std::filesystem::path &archive);
// The same checks on any archive (one still being downloaded: then without reading the local
// headers, which have not arrived, nor libzip's consistency checks, which read them all; the
// extraction checks each local header as it comes).
std::variant<ArchivePlan, ExtractionFailure> PlanArchive(const struct ArchiveOpener &archive, bool whole);
