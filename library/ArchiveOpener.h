// How an extraction opens its archive: every worker a libzip handle of its own, on the file,
// or on an archive still being downloaded (see GrowingArchive.h).
#pragma once

#include <QString>
#include <filesystem>
#include <memory>

typedef struct zip zip_t;
class GrowingArchive;

struct ArchiveOpener {
    std::filesystem::path File;
    std::shared_ptr<GrowingArchive> Stream; // when set, File is not used

    // A handle, or nothing with `error` saying why. `consistencyChecks` lets libzip compare
    // every local header with the central directory (a whole file only: it reads them all).
    zip_t *Open(bool consistencyChecks, QString &error) const;
    // The archive's size in bytes, -1 when it cannot be known.
    std::int64_t Bytes() const;
};
