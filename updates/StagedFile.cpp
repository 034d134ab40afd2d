#include "updates/StagedFile.h"

#include "platform/PosixFile.h"
#include "updates/PatchFormat.h"

#include <zstd.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

struct DctxFree {
    void operator()(ZSTD_DCtx *context) const { ZSTD_freeDCtx(context); }
};

StagedFileResult Failed(const std::filesystem::path &staged, StagedFileOutcome outcome, const std::string &why = {})
{
    ::unlink(staged.c_str());
    return {outcome, outcome == StagedFileOutcome::WriteFailed ? staged.string() + ": " + why : std::string()};
}

// An output file of exactly `size` bytes whose blocks are already allocated.
PosixFile::Fd CreateReserved(const std::filesystem::path &staged, std::uint64_t size, unsigned mode, int *error)
{
    PosixFile::Fd file(::open(staged.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, (mode & 0700) | 0600));
    *error = file.isOpen() ? 0 : errno;
    if (file.isOpen() && size > 0) {
        // posix_fallocate returns the error instead of setting errno.
        const int reserved = ::posix_fallocate(file.get(), 0, off_t(size));
        if (reserved != 0) {
            *error = reserved;
            file.reset();
        }
    }
    return file;
}

bool FinishMode(int fd, const VersionFile &target)
{
    return ::fchmod(fd, mode_t(target.mode)) == 0;
}

} // namespace

StagedFileResult WriteDecodedFile(const std::filesystem::path &staged, std::string_view frame,
                                  std::string_view reference, const VersionFile &target)
{
    // A frame that claims another size is not the target file: refused before any space is taken.
    const unsigned long long claimed = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (claimed == ZSTD_CONTENTSIZE_ERROR || (claimed != ZSTD_CONTENTSIZE_UNKNOWN && claimed != target.size))
        return {StagedFileOutcome::Mismatch, {}};
    if (target.size > std::uint64_t(SIZE_MAX / 2))
        return {StagedFileOutcome::Mismatch, {}};
    int error = 0;
    PosixFile::Fd file = CreateReserved(staged, target.size, target.mode, &error);
    if (!file.isOpen())
        return Failed(staged, StagedFileOutcome::WriteFailed, std::strerror(error));
    // The decoder writes straight into the file's pages: no window buffer of the file's size.
    const std::size_t size = std::size_t(target.size);
    char empty = 0;
    void *out = size ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0) : &empty;
    if (out == MAP_FAILED)
        return Failed(staged, StagedFileOutcome::WriteFailed, std::strerror(errno));
    const std::unique_ptr<ZSTD_DCtx, DctxFree> context(ZSTD_createDCtx());
    ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, MaxPatchWindowLog);
    if (!reference.empty())
        ZSTD_DCtx_refPrefix(context.get(), reference.data(), reference.size());
    const std::size_t decoded = ZSTD_decompressDCtx(context.get(), out, size, frame.data(), frame.size());
    const bool same = !ZSTD_isError(decoded) && decoded == size && Sha256Of(out, size) == target.sha256;
    if (size)
        ::munmap(out, size);
    if (!same)
        return Failed(staged, StagedFileOutcome::Mismatch);
    if (!FinishMode(file.get(), target) || !file.close())
        return Failed(staged, StagedFileOutcome::WriteFailed, std::strerror(errno));
    return {};
}

StagedFileResult PlaceInstalledFile(const std::filesystem::path &installed, const std::filesystem::path &staged,
                                    const VersionFile &target)
{
    const PosixFile::Fd source(::open(installed.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!source.isOpen() || ::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || std::uint64_t(info.st_size) != target.size)
        return {StagedFileOutcome::Mismatch, {}};
    // A link shares the inode, so it is only taken when nothing of the file must change.
    if ((info.st_mode & 0777) == target.mode && ::link(installed.c_str(), staged.c_str()) == 0)
        return {};
    int error = 0;
    PosixFile::Fd copy = CreateReserved(staged, target.size, target.mode, &error);
    if (!copy.isOpen())
        return Failed(staged, StagedFileOutcome::WriteFailed, std::strerror(error));
    for (off_t in = 0, out = 0; std::uint64_t(out) < target.size;) {
        const ssize_t copied = ::copy_file_range(source.get(), &in, copy.get(), &out, std::size_t(target.size) - std::size_t(out), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0)
            return Failed(staged, copied == 0 ? StagedFileOutcome::Mismatch : StagedFileOutcome::WriteFailed,
                          std::strerror(errno));
    }
    if (!FinishMode(copy.get(), target) || !copy.close())
        return Failed(staged, StagedFileOutcome::WriteFailed, std::strerror(errno));
    return {};
}
