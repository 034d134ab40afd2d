#include "download/FileSink.h"

#include "download/PartialDownload.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SystemError(const char *what, int error)
{
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

FileSink::FileSink(std::filesystem::path target, std::function<void(std::int64_t)> writtenUpTo)
    : Target(std::move(target)), Partial(PartialDownload::PartPath(Target)), WrittenUpTo(std::move(writtenUpTo))
{
}

void FileSink::Wrote(std::int64_t length)
{
    OnDisk = length;
    if (WrittenUpTo)
        WrittenUpTo(OnDisk);
}

FileSink::~FileSink()
{
    if (Fd >= 0)
        Discard();
}

std::optional<QString> FileSink::Open()
{
    Discard();
    if (!Buffer)
        Buffer = std::make_unique<char[]>(BufferBytes);
    Fd = ::open(Partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (Fd < 0)
        return SystemError("the download file cannot be created", errno);
    Wrote(0);
    return std::nullopt;
}

std::optional<QString> FileSink::Append(std::int64_t offset)
{
    Keep();
    if (!Buffer)
        Buffer = std::make_unique<char[]>(BufferBytes);
    Fd = ::open(Partial.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0)
        return SystemError("the kept part of the download cannot be opened", errno);
    if (::ftruncate(Fd, off_t(offset)) != 0 || ::lseek(Fd, off_t(offset), SEEK_SET) < 0)
        return SystemError("the kept part of the download cannot be opened", errno);
    Wrote(offset);
    return std::nullopt;
}

std::optional<QString> FileSink::Restart()
{
    Buffered = 0;
    if (::ftruncate(Fd, 0) != 0 || ::lseek(Fd, 0, SEEK_SET) < 0)
        return SystemError("the download file cannot be written", errno);
    Wrote(0);
    return std::nullopt;
}

std::optional<QString> FileSink::Write(const char *data, std::size_t size)
{
    while (size > 0) {
        const std::size_t room = BufferBytes - Buffered;
        if (Buffered == 0 && size >= BufferBytes) {
            // A block as large as the buffer goes straight to the file.
            const ssize_t n = ::write(Fd, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return SystemError("the download file cannot be written", errno);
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

std::optional<QString> FileSink::Flush()
{
    std::size_t done = 0;
    while (done < Buffered) {
        const ssize_t n = ::write(Fd, Buffer.get() + done, Buffered - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SystemError("the download file cannot be written", errno);
        }
        done += std::size_t(n);
    }
    Buffered = 0;
    Wrote(OnDisk + std::int64_t(done));
    return std::nullopt;
}

std::optional<QString> FileSink::Commit(bool keepRecord)
{
    if (auto error = Flush())
        return error;
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0)
        return SystemError("the download file cannot be written", errno);
    if (::rename(Partial.c_str(), Target.c_str()) != 0) {
        const int error = errno;
        PartialDownload::Forget(Target);
        return SystemError("the download file cannot be put in place", error);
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
    PartialDownload::Forget(Target);
}
