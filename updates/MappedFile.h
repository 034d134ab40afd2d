// A regular file mapped read-only: patches and the old files a patch refers to are read in
// place, however large, without a copy in memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

class MappedFile {
public:
    // Nothing when the path is missing, a link, not a regular file or cannot be mapped.
    static std::optional<MappedFile> open(const std::filesystem::path &path);
    MappedFile(MappedFile &&other) noexcept;
    MappedFile &operator=(MappedFile &&other) noexcept;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile();

    std::string_view bytes() const { return {static_cast<const char *>(data_), size_}; }

private:
    MappedFile(void *data, std::size_t size) : data_(data), size_(size) {}
    void *data_ = nullptr; // nullptr for an empty file
    std::size_t size_ = 0;
};
