// The extraction bar on the scale 0..ArchiveBytes. Each file entry counts for its compressed
// size, credited in proportion to the bytes written of it; folder entries count for nothing;
// once every file is written the rest (headers and directory) is added, so the value ends at
// ArchiveBytes exactly. Safe to feed from several extraction threads at once.
#pragma once

#include <atomic>
#include <cstdint>

class ExtractionProgress {
public:
    ExtractionProgress(std::int64_t archiveBytes, std::int64_t compressedBytes, int fileCount);

    // Credit of an entry after `position` of its `size` bytes are written.
    static std::int64_t EntryCredit(std::int64_t compressedSize, std::int64_t size, std::int64_t position);

    // Adds the growth of one entry's credit (from EntryCredit), from any thread.
    void Credit(std::int64_t bytes) { Credited.fetch_add(bytes, std::memory_order_relaxed); }
    // One file entry is fully written, from any thread.
    void FileDone() { FilesDone.fetch_add(1, std::memory_order_acq_rel); }

    // Current value; never smaller than an earlier answer.
    std::int64_t ExtractedBytes();
    std::int64_t ArchiveBytes() const { return Archive; }
    bool Complete() const { return FilesDone.load(std::memory_order_acquire) == Files; }

private:
    std::int64_t Archive;
    std::int64_t EndCorrection; // ArchiveBytes - sum of compressed sizes
    int Files;
    std::atomic<std::int64_t> Credited{0};
    std::atomic<int> FilesDone{0};
    std::atomic<std::int64_t> Shown{0};
};
