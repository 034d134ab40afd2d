// Writes file entries of a checked archive into a fresh staging folder.
#pragma once

#include "library/ArchiveOpener.h"
#include "library/ArchivePlan.h"
#include "library/ExtractionFailure.h"
#include "library/ExtractionProgress.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class EntryExtractor {
public:
    static constexpr std::size_t BufferBytes = 256 * 1024;
    // Deflate entries up to a bound, compressed and uncompressed, are inflated in one call
    // (libdeflate) from and into two buffers of the worker, made once for the largest such
    // entry. All workers' buffers together stay within WholeEntryBudget, which keeps the whole
    // launcher under 100 MB during an install (with the whole archive's check beside the
    // workers at the download's end): each worker's bound is its share, at most WholeEntryBytes
    // (4 MiB for one worker, 3 MiB for two, 1.5 MiB for four), while most files of a game
    // (code, libraries, scripts, small assets) fit. Larger deflate entries stream
    // through zlib, stored ones are copied, in BufferBytes steps; other methods stream through
    // libzip, whose handle (a few MiB for an archive of many entries) a worker opens only for
    // them.
    static constexpr std::int64_t WholeEntryBytes = 4 * 1024 * 1024;
    static constexpr std::int64_t WholeEntryBudget = 12 * 1024 * 1024;
    static constexpr std::int64_t WholeEntryBytesFor(int workers)
    {
        return std::min(WholeEntryBytes, WholeEntryBudget / (2 * std::max(workers, 1)));
    }

    // Reads the archive through handles of its own, so several extractors can run side by
    // side; one of `workers` extractors (which sets its bound of entries inflated whole).
    EntryExtractor(ArchiveOpener archive, std::filesystem::path root, ExtractionProgress &progress,
                   const std::atomic<bool> &stop, int workers);

    // Writes files below the root, whose folders already exist: files[next], taking the next
    // index each time (shared with other extractors), until none is left. Each file's local
    // header must keep its data within the planned limit (checked before anything of it is
    // written: a streamed plan did not see the local headers). Each file is created
    // exclusively (never through an existing name or link) with its planned mode; the bytes
    // inflated never exceed the declared size and the CRC must match. Stops early, without
    // an error, when `stop` is set. Gives what failed.
    std::optional<ExtractionFailure> Extract(const std::vector<const PlannedFile *> &files, std::atomic<std::size_t> &next);

private:
    struct Buffers;

    std::optional<ExtractionFailure> ExtractFile(class ArchiveReader &reader, const PlannedFile &file, Buffers &buffers);
    std::optional<ExtractionFailure> InflateWhole(ArchiveReader &reader, std::int64_t data, int fd, const PlannedFile &file,
                                        Buffers &buffers);
    std::optional<ExtractionFailure> CopyStored(ArchiveReader &reader, std::int64_t data, int fd, const PlannedFile &file,
                                      Buffers &buffers, std::int64_t &credited);
    std::optional<ExtractionFailure> InflateInSteps(ArchiveReader &reader, std::int64_t data, int fd, const PlannedFile &file,
                                          Buffers &buffers, std::int64_t &credited);
    std::optional<ExtractionFailure> StreamThroughLibzip(int fd, const PlannedFile &file, Buffers &buffers,
                                               std::int64_t &credited);
    // Writes one step of a file's bytes, checked against its declared size; `crc` grows.
    std::optional<ExtractionFailure> WriteStep(int fd, const PlannedFile &file, const char *data, std::size_t size,
                                     std::int64_t &written, std::uint32_t &crc, std::int64_t &credited);
    void Credit(const PlannedFile &file, std::int64_t written, std::int64_t &credited);
    bool InflatesWhole(const PlannedFile &file) const;

    ArchiveOpener Archive;
    std::filesystem::path Root;
    ExtractionProgress &Progress;
    const std::atomic<bool> &Stop;
    std::int64_t WholeBytes;
};
