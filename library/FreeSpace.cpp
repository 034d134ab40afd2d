/*
 * Turns two catalog sizes into one byte requirement that the disk's free bytes must exceed, with
 * unreadable input on either side counting as no room.
 */
#include "library/FreeSpace.h"

#include <QByteArray>
#include <QDir>
#include <QStorageInfo>
#include <limits>

namespace FreeSpace {

namespace {
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t SpareMB = 100;
constexpr std::int64_t Unaffordable = std::numeric_limits<std::int64_t>::max();

// Whole megabytes of a catalog text, or -1.
std::int64_t WholeMB(QByteArrayView text)
{
    bool ok = false;
    const qlonglong value = QByteArray(text.data(), text.size()).trimmed().toLongLong(&ok);
    // Below 2^40 each, two sizes plus the spare stay near 2^61 once turned into bytes, so the sum
    // cannot overflow.
    return ok && value >= 0 && value < (std::int64_t{1} << 40) ? value : -1;
}
} // namespace

std::int64_t NeededBytes(QByteArrayView sizeMB, QByteArrayView archiveSizeMB)
{
    const std::int64_t size = WholeMB(sizeMB);
    const std::int64_t archive = WholeMB(archiveSizeMB);
    if (size < 0 || archive < 0)
        return Unaffordable;
    return (size + archive + SpareMB) * MiB;
}

bool HasRoomFor(std::int64_t freeBytes, std::int64_t neededBytes)
{
    // Strictly greater, so Unaffordable, the largest value, fails for every disk, as does -1 free.
    return freeBytes > neededBytes;
}

std::int64_t FreeBytesOfCurrentDirectory()
{
    const QStorageInfo storage(QDir::currentPath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace FreeSpace
