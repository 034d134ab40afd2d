#include "library/EntryExtractor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
struct FdCloser {
    int Fd;
    ~FdCloser() { ::close(Fd); }
};

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

EntryExtractor::EntryExtractor(std::filesystem::path archive, std::filesystem::path root,
                               ExtractionProgress &progress, const std::atomic<bool> &stop)
    : Archive(std::move(archive)), Root(std::move(root)), Progress(progress), Stop(stop)
{
}

std::optional<QString> EntryExtractor::Extract(const std::vector<const PlannedFile *> &files)
{
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(Archive.c_str(), ZIP_RDONLY, &openError));
    if (!zip)
        return QStringLiteral("the archive cannot be opened again");
    auto buffer = std::make_unique<char[]>(BufferBytes);
    for (const PlannedFile *file : files) {
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        if (auto error = ExtractFile(zip.get(), *file, buffer.get()))
            return QStringLiteral("the archive entry \"%1\" cannot be extracted: %2")
                .arg(QString::fromStdString(file->Name), *error);
    }
    return std::nullopt;
}

std::optional<QString> EntryExtractor::ExtractFile(zip_t *zip, const PlannedFile &file, char *buffer)
{
    const std::filesystem::path target = Root / file.Name;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemText(errno);
    FdCloser closeFd{fd};

    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, file.Index, 0));
    if (!entry)
        return QString::fromUtf8(zip_strerror(zip));
    std::int64_t written = 0;
    std::int64_t credited = 0;
    while (true) {
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        // Asking for one byte past the declared size shows an entry that inflates to more;
        // reading to the end makes libzip compare the CRC.
        const std::int64_t left = file.Size - written;
        const auto want = zip_uint64_t(std::min<std::int64_t>(std::int64_t(BufferBytes), left + 1));
        const zip_int64_t n = zip_fread(entry.get(), buffer, want);
        if (n < 0)
            return QString::fromUtf8(zip_file_strerror(entry.get()));
        if (n == 0)
            break;
        if (n > left)
            return QStringLiteral("it holds more data than its declared %1 bytes").arg(file.Size);
        if (!WriteAll(fd, buffer, std::size_t(n)))
            return SystemText(errno);
        written += n;
        const std::int64_t credit = ExtractionProgress::EntryCredit(file.CompressedSize, file.Size, written);
        Progress.Credit(credit - credited);
        credited = credit;
    }
    if (written != file.Size)
        return QStringLiteral("it ends after %1 of its declared %2 bytes").arg(written).arg(file.Size);
    if (::fchmod(fd, file.Mode) != 0)
        return SystemText(errno);
    Progress.Credit(file.CompressedSize - credited);
    Progress.FileDone();
    return std::nullopt;
}
