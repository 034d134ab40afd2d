#include "catalog/FreeSpace.h"

#include <QDir>
#include <QStorageInfo>
#include <limits>

namespace FreeSpace {

namespace {
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t Unaffordable = std::numeric_limits<std::int64_t>::max();
} // namespace

std::int64_t NeededBytes(std::int32_t sizeMB, std::int32_t archiveSizeMB)
{
    if (sizeMB < 0 || archiveSizeMB < 0)
        return Unaffordable;
    return (std::int64_t{sizeMB} + archiveSizeMB) * MiB + SpareBytes; // 32-bit sizes: no overflow
}

bool HasRoomFor(std::int64_t freeBytes, std::int64_t neededBytes)
{
    return freeBytes > neededBytes;
}

bool HasRoomBeside(std::int64_t freeBytes, std::int64_t bytes, std::int64_t reserveBytes)
{
    std::int64_t needed = 0;
    return !__builtin_add_overflow(bytes, reserveBytes, &needed) && HasRoomFor(freeBytes, needed);
}

std::int64_t FreeBytesOfCurrentDirectory()
{
    const QStorageInfo storage(QDir::currentPath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace FreeSpace
