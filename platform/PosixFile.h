// Small helpers over POSIX file descriptors, for code that must keep reading one opened
// file (and never its path again) or create files with exact permissions.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PosixFile {

// Owns a file descriptor and closes it once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd &&other) noexcept : fd_(other.release()) {}
    Fd &operator=(Fd &&other) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();
    void reset();
    // Closes now and reports whether the close succeeded (written data may fail here).
    bool close();

private:
    int fd_ = -1;
};

// open(2) with O_CLOEXEC added; the descriptor is invalid on failure (errno is set).
Fd open(const QString &path, int flags, int mode = 0);
// Writes every byte, retrying after interruptions and short writes.
bool writeAll(int fd, QByteArrayView data);
// Reads up to size bytes at offset; fewer only at the end of the file. Empty + errno on error.
bool readAt(int fd, qint64 offset, qsizetype size, QByteArray *out);
// The text of the current errno, for messages.
QString lastError();

// Replaces the file at path with data, whole or not at all: the bytes go to a temporary file
// beside it ("<name>.XXXXXX", created with mode before the first byte), every write, the sync
// and the close are checked, and only then is it renamed over the old file. On failure the
// old file is untouched, the temporary file is gone and *error (when given) says why.
bool replaceFile(const QString &path, QByteArrayView data, unsigned mode, QString *error = nullptr);
// Removes what a replaceFile of path cut short by a kill left beside it: regular files named
// "<name>." and six letters or digits. Returns how many went.
int removeInterruptedReplacements(const QString &path);

} // namespace PosixFile
