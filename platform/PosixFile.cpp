#include "platform/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

namespace {

// mkstemp's six characters after "<name>.".
constexpr qsizetype TemporarySuffixLength = 6;

bool fail(QString *error)
{
    if (error)
        *error = lastError();
    return false;
}

} // namespace

bool replaceFile(const QString &path, QByteArrayView data, unsigned mode, QString *error)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    Fd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.isOpen())
        return fail(error);
    const auto discard = [&] {
        const int saved = errno;
        file.reset();
        ::unlink(temporary.constData());
        errno = saved;
        return fail(error);
    };
    // The mode is set before any byte is written, so a secret never sits in a readable file.
    if (::fchmod(file.get(), mode_t(mode)) != 0 || !writeAll(file.get(), data) || ::fsync(file.get()) != 0)
        return discard();
    if (!file.close() || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return discard();
    // The rename itself reaches the disk with the folder; the new content is already there.
    const QString folder = QFileInfo(path).absolutePath();
    if (Fd dir = open(folder, O_RDONLY | O_DIRECTORY); dir.isOpen())
        ::fsync(dir.get());
    return true;
}

int removeInterruptedReplacements(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({prefix + QString(TemporarySuffixLength, u'?')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        const bool madeByMkstemp = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.unicode() < 128 && std::isalnum(c.unicode());
        });
        if (!madeByMkstemp)
            continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        if (::lstat(file.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(file.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace PosixFile
