/*
 * Opens an archive read-only with libzip, from Stream when there is one and otherwise from the
 * file on disk. The caller owns the handle; on failure it gets null and a text in `error`.
 */
#include "library/ArchiveOpener.h"

#include "library/GrowingArchive.h"

#include <zip.h>

namespace {
QString ErrorText(zip_error_t &error)
{
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
} // namespace

zip_t *ArchiveOpener::Open(bool consistencyChecks, QString &error) const
{
    zip_error_t failure;
    zip_error_init(&failure);
    if (!Stream) {
        int code = 0;
        zip_t *zip = zip_open(File.c_str(), ZIP_RDONLY | (consistencyChecks ? ZIP_CHECKCONS : 0), &code);
        if (!zip) {
            // The code is joined with errno so that the text can name the system's reason;
            // ErrorText also releases `failure`.
            zip_error_set(&failure, code, errno);
            error = ErrorText(failure);
        }
        return zip;
    }
    zip_source_t *source = Stream->NewSource(&failure);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY | (consistencyChecks ? ZIP_CHECKCONS : 0), &failure)
                        : nullptr;
    if (!zip) {
        // libzip takes over the source only when the open succeeds, so after a failure it is still
        // ours to free.
        if (source)
            zip_source_free(source);
        error = ErrorText(failure);
        return nullptr;
    }
    zip_error_fini(&failure);
    return zip;
}

std::int64_t ArchiveOpener::Bytes() const
{
    if (Stream)
        return Stream->Length();
    std::error_code error;
    const auto size = std::filesystem::file_size(File, error);
    return error ? -1 : std::int64_t(size);
}
