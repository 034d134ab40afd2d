#include "service/GameArchive.h"

#include "service/ServiceError.h"

#include <zip.h>

#include <sys/stat.h>

namespace service {
namespace {

[[noreturn]] void Fail(const std::filesystem::path &archive, const char *reason)
{
    throw ServiceError("Cannot write " + archive.string() + ": " + reason + ".");
}

} // namespace

void WriteGameArchive(const std::filesystem::path &archive, const std::filesystem::path &folder,
                      const VersionManifest &manifest)
{
    int error = 0;
    zip_t *zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, error);
        const std::string reason = zip_error_strerror(&failure);
        zip_error_fini(&failure);
        Fail(archive, reason.c_str());
    }
    for (const VersionFile &file : manifest.files) {
        // A length of -1 reads the file to its end.
        zip_source_t *source = zip_source_file(zip, (folder / file.path).c_str(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(zip, file.path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const std::string reason = zip_strerror(zip);
            zip_discard(zip);
            Fail(archive, reason.c_str());
        }
        zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | file.mode) << 16);
    }
    // libzip writes a temporary file beside the archive and renames it over the old one.
    if (zip_close(zip) != 0) {
        const std::string reason = zip_strerror(zip);
        zip_discard(zip);
        Fail(archive, reason.c_str());
    }
}

} // namespace service
