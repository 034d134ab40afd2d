// The central directory of a ZIP archive read by our own bounded parser: libzip does not tell
// where an entry's local header lies, which is what shows entries sharing their data.
#pragma once

#include "library/ExtractionFailure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class ArchiveReader;

// The end of central directory record found among an archive's last bytes.
struct EndRecord {
    std::int64_t At = 0;                     // offset of the record in the archive
    std::optional<std::int64_t> Zip64Record; // offset of the zip64 end record its locator gives
    std::uint64_t Entries = 0;               // as the 32-bit record gives them
    std::int64_t DirectoryBytes = 0;
    std::int64_t DirectoryStart = 0;
};

// The end record in `tail` (the archive's bytes from `tailOffset` to its end at `length`):
// the last signature whose comment reaches exactly to the file's end.
std::optional<EndRecord> FindEndRecord(const char *tail, std::size_t tailBytes, std::int64_t tailOffset,
                                       std::int64_t length);

// The zip64 end record's fields, from its first Zip64EndBytes bytes; nothing without its
// signature.
struct Zip64End {
    std::uint64_t Entries = 0;
    std::uint64_t DirectoryBytes = 0;
    std::uint64_t DirectoryStart = 0;
};
constexpr std::size_t Zip64EndBytes = 56;
std::optional<Zip64End> ReadZip64End(const char *record);

struct CentralRecord {
    std::string Name; // raw bytes
    std::int64_t LocalHeaderOffset = 0;
    std::int64_t CompressedSize = 0;
    std::int64_t Size = 0;
};

struct CentralDirectory {
    std::int64_t Start = 0; // where the first record lies; every entry's data must end before
    std::vector<CentralRecord> Records;
};

// The central directory of an archive of `archiveBytes` bytes, zip64 records and fields
// included, or why it cannot be read.
std::variant<CentralDirectory, ArchiveDamage> ReadCentralDirectory(ArchiveReader &reader, std::int64_t archiveBytes);

// The size of the local header at `offset` (its fixed part, name and extra field), or nothing
// when no local header can be read there.
std::optional<std::int64_t> LocalHeaderBytes(ArchiveReader &reader, std::int64_t offset);
