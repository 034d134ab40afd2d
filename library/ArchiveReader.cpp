#include "library/ArchiveReader.h"

#include "library/ArchiveOpener.h"
#include "library/GrowingArchive.h"

#include <cstdio>
#include <zip.h>

ArchiveReader::ArchiveReader(const ArchiveOpener &archive)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = archive.Stream ? archive.Stream->NewSource(&error)
                                          : zip_source_file_create(archive.File.c_str(), 0, -1, &error);
    zip_error_fini(&error);
    if (source && zip_source_open(source) != 0) {
        zip_source_free(source);
        source = nullptr;
    }
    Source = source;
}

ArchiveReader::~ArchiveReader()
{
    if (Source) {
        zip_source_close(Source);
        zip_source_free(Source);
    }
}

bool ArchiveReader::Read(std::int64_t offset, char *into, std::size_t size)
{
    if (!Source || offset < 0 || zip_source_seek(Source, offset, SEEK_SET) != 0)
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
