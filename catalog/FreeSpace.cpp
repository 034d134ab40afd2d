#include "catalog/FreeSpace.h"

#include "catalog/CatalogSizeBounds.h"

#include <QByteArray>
#include <QDir>
#include <QStorageInfo>
#include <limits>

namespace FreeSpace {

namespace {
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t Unaffordable = std::numeric_limits<std::int64_t>::max();
using CatalogSizeBounds::WholeMB;
} // namespace

std::int64_t NeededBytes(QByteArrayView sizeMB, QByteArrayView archiveSizeMB)
{
    const std::int64_t size = WholeMB(sizeMB);
    const std::int64_t archive = WholeMB(archiveSizeMB);
    if (size < 0 || archive < 0)
        return Unaffordable;
    return (size + archive) * MiB + SpareBytes;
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
