// Raw reads of an archive's bytes, for what libzip does not tell: where each entry's local
// header lies and how long it is.
#pragma once

#include <cstddef>
#include <cstdint>

typedef struct zip_source zip_source_t;
struct ArchiveOpener;

class ArchiveReader {
public:
    // On the file, or on the archive still being downloaded (a read then waits for its bytes).
    explicit ArchiveReader(const ArchiveOpener &archive);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    bool IsOpen() const { return Fd >= 0 || Source != nullptr; }
    // Exactly `size` bytes at `offset`; false when they cannot all be read.
    bool Read(std::int64_t offset, char *into, std::size_t size);

private:
    int Fd = -1;                   // a whole file
    zip_source_t *Source = nullptr; // an archive still downloading
};
