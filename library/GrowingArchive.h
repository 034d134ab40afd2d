// An archive still being downloaded, read as if it were whole: its end (the central directory)
// was fetched first and is held in memory; the rest is read from the growing ".part" file,
// each read waiting until the download has written that far. Extraction can then plan and
// check the whole archive at once and write each entry as soon as its bytes have arrived.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

typedef struct zip_source zip_source_t;
typedef struct zip_error zip_error_t;

class GrowingArchive : public std::enable_shared_from_this<GrowingArchive> {
public:
    // `tail` holds the archive's bytes from `tailOffset` to its end (`length`); the download
    // writes `partFile`.
    GrowingArchive(std::filesystem::path partFile, std::int64_t length, std::int64_t tailOffset, QByteArray tail);
    ~GrowingArchive();
    GrowingArchive(const GrowingArchive &) = delete;
    GrowingArchive &operator=(const GrowingArchive &) = delete;

    // The end of an archive that opening it reads (libzip looks for the end record in its
    // last 64 KiB and a few bytes): the end fetched first must hold at least this much.
    static constexpr std::int64_t EndSearchBytes = 66 * 1024;

    // Where the central directory (and a zip64 end record) starts, read from an archive's last
    // bytes; nothing when they hold no end record of a ZIP archive of `length` bytes.
    static std::optional<std::int64_t> CentralDirectoryStart(const QByteArray &tail, std::int64_t tailOffset,
                                                             std::int64_t length);

    std::int64_t Length() const { return ArchiveLength; }

    // From the download's thread: the part file's first `bytes` bytes are on disk. Going back
    // (the download started the file anew) breaks the archive: bytes already read may differ.
    void WrittenUpTo(std::int64_t bytes);
    // The download has ended; `wholeFile` is the complete archive when it succeeded.
    void DownloadEnded(bool succeeded, const std::filesystem::path &wholeFile);
    // Wakes every waiting read, which then fails (a cancel).
    void Abandon();

    // True once the download ended well and the whole file's end is the one read first; false
    // when it did not (or the stream broke). Waits for the download's end.
    bool WaitUntilWhole();
    bool Broken() const;
    std::filesystem::path WholeFile() const;

    // A libzip source reading the archive; one per thread (each keeps its own position).
    zip_source_t *NewSource(zip_error_t *error);

private:
    struct Reader;
    // Copies `size` bytes at `offset`; false when the stream broke or was abandoned.
    bool Read(std::int64_t offset, char *into, std::int64_t size);

    const std::filesystem::path PartFile;
    const std::int64_t ArchiveLength;
    const std::int64_t TailOffset;
    const QByteArray Tail;

    mutable std::mutex Lock;
    std::condition_variable Arrived;
    int Fd = -1;
    std::int64_t OnDisk = 0;
    bool Ended = false;
    bool Succeeded = false;
    bool Stopped = false; // abandoned, or the stream broke
    std::filesystem::path Whole;
};
