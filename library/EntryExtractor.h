// Writes file entries of a checked archive into a fresh staging folder.
#pragma once

#include "library/ArchivePlan.h"
#include "library/ExtractionProgress.h"

#include <QString>
#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

class EntryExtractor {
public:
    static constexpr std::size_t BufferBytes = 256 * 1024;

    // Opens its own handle on the archive, so several extractors can run side by side.
    EntryExtractor(std::filesystem::path archive, std::filesystem::path root, ExtractionProgress &progress,
                   const std::atomic<bool> &stop);

    // Writes `files` below the root, whose folders already exist. Each file is created
    // exclusively (never through an existing name or link) with its planned mode; the bytes
    // inflated never exceed the declared size and the CRC must match. Stops early, without
    // an error, when `stop` is set. Gives an error text on failure.
    std::optional<QString> Extract(const std::vector<const PlannedFile *> &files);

private:
    std::optional<QString> ExtractFile(struct zip *zip, const PlannedFile &file, char *buffer);

    std::filesystem::path Archive;
    std::filesystem::path Root;
    ExtractionProgress &Progress;
    const std::atomic<bool> &Stop;
};
