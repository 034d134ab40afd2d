/*
 * Keeps one 64-bit counter in a small file mapped as shared memory, so that after the constructor
 * has opened, sized and mapped it, reading and adding are single atomic memory operations without
 * a system call.
 */
#include "service/CommitCount.h"

#include "service/ServiceError.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace service {

CommitCount::CommitCount(const std::filesystem::path &file, const std::filesystem::path &database)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw ServiceError("Cannot open " + file.string() + ": " + std::strerror(errno) + ".");
    struct stat own {}, databaseInfo {};
    bool ready = ::fstat(fd, &own) == 0;
    // Like SQLite's own -wal and -shm files: the database's owner, whoever made it.
    if (ready && ::geteuid() == 0 && ::stat(database.c_str(), &databaseInfo) == 0
        && (own.st_uid != databaseInfo.st_uid || own.st_gid != databaseInfo.st_gid))
        ready = ::fchown(fd, databaseInfo.st_uid, databaseInfo.st_gid) == 0;
    // Growing a file fills it with zero bytes, so a new count starts at 0, while a file that is
    // already long enough keeps its count.
    if (ready && own.st_size < off_t(sizeof *count_))
        ready = ::ftruncate(fd, sizeof *count_) == 0;
    void *mapped = ready ? ::mmap(nullptr, sizeof *count_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    // Saved before close(), which may overwrite errno. The mapping outlives the descriptor.
    const int error = errno;
    ::close(fd);
    if (mapped == MAP_FAILED)
        throw ServiceError("Cannot use " + file.string() + ": " + std::strerror(error) + ".");
    count_ = static_cast<std::uint64_t *>(mapped);
}

CommitCount::~CommitCount()
{
    ::munmap(count_, sizeof *count_);
}

std::uint64_t CommitCount::value() const
{
    return std::atomic_ref<std::uint64_t>(*count_).load(std::memory_order_acquire);
}

void CommitCount::add()
{
    // Release pairs with the acquire load in value(): work done before this addition is visible to
    // whoever reads the new count.
    std::atomic_ref<std::uint64_t>(*count_).fetch_add(1, std::memory_order_release);
}

} // namespace service
