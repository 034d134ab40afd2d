// Where the bytes of a download go: a ".part" file beside the target, written through one
// fixed buffer, renamed to the target only when the whole file has arrived.
#pragma once

#include <QString>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

class FileSink {
public:
    static constexpr std::size_t BufferBytes = 1024 * 1024;

    explicit FileSink(std::filesystem::path target);
    ~FileSink(); // discards an uncommitted file
    FileSink(const FileSink &) = delete;
    FileSink &operator=(const FileSink &) = delete;

    // Creates (or empties) the partial file. Returns an error text on failure.
    std::optional<QString> Open();
    std::optional<QString> Write(const char *data, std::size_t size);
    // Flushes, closes and renames the partial file to the target.
    std::optional<QString> Commit();
    // Closes and removes the partial file; safe to call at any time.
    void Discard();

    const std::filesystem::path &PartialPath() const { return Partial; }

private:
    std::optional<QString> Flush();

    std::filesystem::path Target;
    std::filesystem::path Partial;
    std::unique_ptr<char[]> Buffer;
    std::size_t Buffered = 0;
    int Fd = -1;
};
