// Whether the disk can take a game: its installed size, its archive and 100 MiB to spare.
#pragma once

#include <cstdint>

namespace FreeSpace {

// What stays free beside a game's files.
inline constexpr std::int64_t SpareBytes = std::int64_t{100} * 1024 * 1024;

// Whether `bytes` and `reserveBytes` beside them fit in `freeBytes` (-1 = unknown: no room);
// a sum that overflows does not fit.
bool HasRoomBeside(std::int64_t freeBytes, std::int64_t bytes, std::int64_t reserveBytes);

// The bytes a game needs: (SizeMB + ArchiveSizeMB + 100) MiB. A negative size counts as
// needing more than any disk holds.
std::int64_t NeededBytes(std::int32_t sizeMB, std::int32_t archiveSizeMB);

// The install goes ahead only when the free bytes are larger than the need.
bool HasRoomFor(std::int64_t freeBytes, std::int64_t neededBytes);

// Bytes available to this user on the file system of the current directory; -1 when unknown.
std::int64_t FreeBytesOfCurrentDirectory();

} // namespace FreeSpace
