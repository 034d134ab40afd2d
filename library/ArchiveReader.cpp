#include "library/ArchiveReader.h"

#include "library/ArchiveOpener.h"
#include "library/GrowingArchive.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

ArchiveReader::ArchiveReader(const ArchiveOpener &archive)
{
    if (!archive.Stream) {
        Fd = ::open(archive.File.c_str(), O_RDONLY | O_CLOEXEC);
        return;
    }
    zip_error_t error;
    zip_error_init(&error);
    Source = archive.Stream->NewSource(&error);
    zip_error_fini(&error);
    if (Source && zip_source_open(Source) != 0) {
        zip_source_free(Source);
        Source = nullptr;
    }
}

ArchiveReader::~ArchiveReader()
{
    if (Fd >= 0)
        ::close(Fd);
    if (Source) {
        zip_source_close(Source);
        zip_source_free(Source);
    }
}

bool ArchiveReader::Read(std::int64_t offset, char *into, std::size_t size)
{
    if (offset < 0)
        return false;
    if (Fd >= 0) {
        // One small read per local header: pread, without a stream's buffer to refill.
        while (size > 0) {
            const ssize_t n = ::pread(Fd, into, size, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            into += n;
            offset += n;
            size -= std::size_t(n);
        }
        return true;
    }
    if (!Source || zip_source_seek(Source, offset, SEEK_SET) != 0)
        return false;
    while (size > 0) {
        const zip_int64_t n = zip_source_read(Source, into, size);
        if (n <= 0)
            return false;
        into += n;
        size -= std::size_t(n);
    }
    return true;
}
