// Where the bytes of a download go: a ".part" file beside the target, written through one
// fixed buffer, renamed to the target only when the whole file has arrived. A part may be
// kept (closed, not removed) for a later attempt to continue (see PartialDownload.h).
#pragma once

#include "download/DownloadFailure.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class FileSink {
public:
    static constexpr std::size_t BufferBytes = 1024 * 1024;

    // `writtenUpTo`, when set, hears the file's length on disk after every write.
    explicit FileSink(std::filesystem::path target, std::function<void(std::int64_t)> writtenUpTo = {});
    ~FileSink(); // discards a file still open (neither committed nor kept)
    FileSink(const FileSink &) = delete;
    FileSink &operator=(const FileSink &) = delete;

    // Creates (or empties) the partial file. Returns why on failure.
    std::optional<DownloadFailure> Open();
    // Opens the kept partial file to append to it from `offset`, its first bytes kept.
    std::optional<DownloadFailure> Append(std::int64_t offset);
    // Empties the open partial file: the bytes that follow start it anew.
    std::optional<DownloadFailure> Restart();
    std::optional<DownloadFailure> Write(const char *data, std::size_t size);
    // Flushes, closes and renames the partial file to the target. With `keepRecord` the
    // part's record stays, now describing the whole file (see PartialDownload.h).
    std::optional<DownloadFailure> Commit(bool keepRecord = false);
    // Flushes and closes the partial file, which stays for a later attempt.
    void Keep();
    // Closes and removes the partial file and its record; safe to call at any time.
    void Discard();

    const std::filesystem::path &PartialPath() const { return Partial; }

private:
    std::optional<DownloadFailure> Flush();
    void Wrote(std::int64_t length);

    std::filesystem::path Target;
    std::filesystem::path Partial;
    std::unique_ptr<char[]> Buffer;
    std::size_t Buffered = 0;
    int Fd = -1;
    std::int64_t OnDisk = 0;
    std::function<void(std::int64_t)> WrittenUpTo;
};
