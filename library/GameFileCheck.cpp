#include "library/GameFileCheck.h"

#include "platform/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr std::size_t BufferBytes = 1 << 20;

// Without openat2 (an old kernel, a filter that refuses it): one component at a time.
int OpenComponentByComponent(int folderFd, const std::string &relative, int flags)
{
    PosixFile::Fd at(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    for (std::size_t start = 0; at.isOpen();) {
        const std::size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos)
            return ::openat(at.get(), part.c_str(), flags | O_NOFOLLOW);
        at = PosixFile::Fd(::openat(at.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = slash + 1;
    }
    return -1;
}

} // namespace

int OpenGameFolder(const std::filesystem::path &gameFolder)
{
    return ::open(gameFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int OpenBeneath(int folderFd, const std::string &relative)
{
    // Non-blocking: a FIFO planted where a file belongs must not hang the open.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    open_how how{};
    how.flags = std::uint64_t(flags | O_NOFOLLOW);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return int(fd);
    return OpenComponentByComponent(folderFd, relative, flags);
}

GameFileCheck::GameFileCheck(int gameFolderFd) : FolderFd(gameFolderFd), Buffer(BufferBytes) {}

FileDamage GameFileCheck::Check(const ManifestFile &file, const std::function<void(std::int64_t)> &read,
                                const std::atomic<bool> &stop)
{
    PosixFile::Fd fd(OpenBeneath(FolderFd, file.Path));
    if (!fd.isOpen()) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return FileDamage::Missing;
        case ELOOP:
        case EXDEV:
            return FileDamage::NotAFile;
        default:
            return FileDamage::Unreadable;
        }
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return FileDamage::Unreadable;
    if (!S_ISREG(info.st_mode))
        return FileDamage::NotAFile;
    if (info.st_size != file.Size)
        return FileDamage::SizeDiffers;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    uLong crc = crc32_z(0, nullptr, 0);
    std::int64_t done = 0;
    while (done < file.Size && !stop.load(std::memory_order_relaxed)) {
        const ssize_t n = ::read(fd.get(), Buffer.data(), Buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileDamage::Unreadable;
        if (n == 0)
            return FileDamage::SizeDiffers; // cut short while it was read
        crc = crc32_z(crc, Buffer.data(), std::size_t(n));
        done += n;
        read(n);
    }
    if (done != file.Size)
        return done > file.Size ? FileDamage::SizeDiffers : FileDamage::Unreadable;
    return std::uint32_t(crc) == file.Crc ? FileDamage::Intact : FileDamage::ContentDiffers;
}
