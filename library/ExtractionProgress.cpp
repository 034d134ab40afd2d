/*
 * Adds up the credits of several threads and gives out a value that neither falls nor exceeds the
 * archive's size.
 */
#include "library/ExtractionProgress.h"

#include <algorithm>

ExtractionProgress::ExtractionProgress(std::int64_t archiveBytes, std::int64_t compressedBytes, int fileCount)
    : Archive(archiveBytes), EndCorrection(std::max<std::int64_t>(archiveBytes - compressedBytes, 0)),
      Files(fileCount)
{
}

std::int64_t ExtractionProgress::EntryCredit(std::int64_t compressedSize, std::int64_t size, std::int64_t position)
{
    if (size <= 0 || position >= size)
        return compressedSize;
    // The product needs 128 bits: 4 GiB times 4 GiB is already 2^64.
    return std::int64_t(__int128(compressedSize) * std::max<std::int64_t>(position, 0) / size);
}

std::int64_t ExtractionProgress::ExtractedBytes()
{
    const bool complete = Complete();
    std::int64_t value = Credited.load(std::memory_order_relaxed) + (complete ? EndCorrection : 0);
    value = std::min(value, Archive);
    if (complete)
        value = Archive;
    std::int64_t shown = Shown.load(std::memory_order_relaxed);
    // A failed exchange reloads `shown`, so the loop ends once this value is stored or another
    // thread has stored one at least as large.
    while (value > shown && !Shown.compare_exchange_weak(shown, value, std::memory_order_relaxed)) {
    }
    return std::max(value, shown);
}
