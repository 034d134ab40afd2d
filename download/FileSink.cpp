#include "download/FileSink.h"

#include "download/PartialDownload.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

DownloadFailure SystemError(DownloadFileStep step, int error)
{
    return {.Fault = DownloadFault::FileError, .Step = step, .OsError = error};
}

} // namespace

// Partial is built from the member Target, as the parameter has been moved from by then. This
// relies on Target being declared before Partial.
FileSink::FileSink(std::filesystem::path target, std::function<void(std::int64_t)> writtenUpTo)
    : Target(std::move(target)), Partial(PartialDownload::PartPath(Target)), WrittenUpTo(std::move(writtenUpTo))
{
}

void FileSink::Wrote(std::int64_t length)
{
    // Bytes still in the buffer are not counted, so the listener hears only of what write() has
    // accepted.
    OnDisk = length;
    if (WrittenUpTo)
        WrittenUpTo(OnDisk);
}

FileSink::~FileSink()
{
    if (Fd >= 0)
        Discard();
}

std::optional<DownloadFailure> FileSink::Open()
{
    Discard();
    if (!Buffer)
        Buffer = std::make_unique<char[]>(BufferBytes);
    Fd = ::open(Partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (Fd < 0)
        return SystemError(DownloadFileStep::Create, errno);
    Wrote(0);
    return std::nullopt;
}

std::optional<DownloadFailure> FileSink::Append(std::int64_t offset)
{
    Keep();
    if (!Buffer)
        Buffer = std::make_unique<char[]>(BufferBytes);
    Fd = ::open(Partial.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0)
        return SystemError(DownloadFileStep::OpenKeptPart, errno);
    if (::ftruncate(Fd, off_t(offset)) != 0 || ::lseek(Fd, off_t(offset), SEEK_SET) < 0)
        return SystemError(DownloadFileStep::OpenKeptPart, errno);
    Wrote(offset);
    return std::nullopt;
}

std::optional<DownloadFailure> FileSink::Restart()
{
    Buffered = 0;
    if (::ftruncate(Fd, 0) != 0 || ::lseek(Fd, 0, SEEK_SET) < 0)
        return SystemError(DownloadFileStep::Write, errno);
    Wrote(0);
    return std::nullopt;
}

std::optional<DownloadFailure> FileSink::Write(const char *data, std::size_t size)
{
    while (size > 0) {
        const std::size_t room = BufferBytes - Buffered;
        if (Buffered == 0 && size >= BufferBytes) {
            // A block as large as the buffer goes straight to the file.
            const ssize_t n = ::write(Fd, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return SystemError(DownloadFileStep::Write, errno);
            }
            data += n;
            size -= std::size_t(n);
            Wrote(OnDisk + n);
            continue;
        }
        const std::size_t take = std::min(room, size);
        std::memcpy(Buffer.get() + Buffered, data, take);
        Buffered += take;
        data += take;
        size -= take;
        if (Buffered == BufferBytes) {
            if (auto error = Flush())
                return error;
        }
    }
    return std::nullopt;
}

std::optional<DownloadFailure> FileSink::Flush()
{
    std::size_t done = 0;
    while (done < Buffered) {
        const ssize_t n = ::write(Fd, Buffer.get() + done, Buffered - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SystemError(DownloadFileStep::Write, errno);
        }
        done += std::size_t(n);
    }
    Buffered = 0;
    Wrote(OnDisk + std::int64_t(done));
    return std::nullopt;
}

std::optional<DownloadFailure> FileSink::Commit(bool keepRecord)
{
    if (auto error = Flush())
        return error;
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0)
        return SystemError(DownloadFileStep::Write, errno);
    if (::rename(Partial.c_str(), Target.c_str()) != 0) {
        const int error = errno;
        PartialDownload::Forget(Target);
        return SystemError(DownloadFileStep::PutInPlace, error);
    }
    if (!keepRecord)
        ::unlink(PartialDownload::RecordPath(Target).c_str());
    return std::nullopt;
}

void FileSink::Keep()
{
    if (Fd < 0)
        return;
    Flush(); // what cannot be written is simply not kept: the part ends before it
    Buffered = 0;
    ::close(Fd);
    Fd = -1;
}

void FileSink::Discard()
{
    Buffered = 0;
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
    // Runs even when no file is open, so a part kept earlier goes too.
    PartialDownload::Forget(Target);
}
