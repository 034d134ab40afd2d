#include "download/FileSink.h"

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

FileSink::FileSink(std::filesystem::path target)
    : Target(std::move(target)), Partial(Target.string() + ".part")
{
}

FileSink::~FileSink()
{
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
    return std::nullopt;
}

std::optional<QString> FileSink::Commit()
{
    if (auto error = Flush())
        return error;
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0)
        return SystemError("the download file cannot be written", errno);
    if (::rename(Partial.c_str(), Target.c_str()) != 0) {
        const int error = errno;
        ::unlink(Partial.c_str());
        return SystemError("the download file cannot be put in place", error);
    }
    return std::nullopt;
}

void FileSink::Discard()
{
    Buffered = 0;
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
        ::unlink(Partial.c_str());
    }
}
