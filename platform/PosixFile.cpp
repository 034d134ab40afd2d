/*
 * Wraps raw descriptor calls: Fd owns one descriptor, while writeAll() and readAt() borrow one and
 * loop until the work is done or fails. Failures leave their reason in errno, so lastError() must
 * be called before anything else can change it.
 */
#include "platform/PosixFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PosixFile {

Fd &Fd::operator=(Fd &&other) noexcept
{
    // Without this check a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int Fd::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool Fd::close()
{
    // release() empties the object first, so the destructor does not close the same number again
    // after a failure. An empty Fd reports success.
    return fd_ < 0 || ::close(release()) == 0;
}

Fd open(const QString &path, int flags, int mode)
{
    return Fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode));
}

bool writeAll(int fd, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

bool readAt(int fd, qint64 offset, qsizetype size, QByteArray *out)
{
    out->resize(size);
    qsizetype done = 0;
    while (done < size) {
        // pread leaves the descriptor's file position alone, so reads at different offsets do not
        // disturb each other.
        const ssize_t n = ::pread(fd, out->data() + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out->clear();
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    // Asked for 100 bytes with 40 left in the file, the buffer is cut to 40.
    out->resize(done);
    return true;
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace PosixFile
