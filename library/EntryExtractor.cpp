#include "library/EntryExtractor.h"

#include "library/ArchiveReader.h"
#include "library/CentralDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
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
struct InflaterFreer {
    void operator()(libdeflate_decompressor *inflater) const { libdeflate_free_decompressor(inflater); }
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

// The data, as the entry's local header places them, must end where the plan allows: an
// archive still downloading was planned from its central directory alone.
std::optional<QString> RefuseLocalHeader(ArchiveReader &reader, const PlannedFile &file)
{
    const auto headerBytes = LocalHeaderBytes(reader, file.LocalHeaderOffset);
    if (!headerBytes)
        return QStringLiteral("its local header cannot be read");
    std::int64_t end = 0;
    if (__builtin_add_overflow(file.LocalHeaderOffset, *headerBytes, &end)
        || __builtin_add_overflow(end, file.CompressedSize, &end) || end > file.DataLimit)
        return file.LimitIsDirectory ? QStringLiteral("its local header places its data in the central directory")
                                     : QStringLiteral("its local header places its data over the next entry");
    return std::nullopt;
}

} // namespace

// Reused from entry to entry by one worker.
struct EntryExtractor::Buffers {
    std::unique_ptr<char[]> Step = std::make_unique_for_overwrite<char[]>(BufferBytes);
    // Only when there are entries to inflate whole, each sized for the largest one.
    std::unique_ptr<libdeflate_decompressor, InflaterFreer> Inflater;
    std::unique_ptr<char[]> Compressed;
    std::unique_ptr<char[]> Inflated;
};

EntryExtractor::EntryExtractor(ArchiveOpener archive, std::filesystem::path root,
                               ExtractionProgress &progress, const std::atomic<bool> &stop, int workers)
    : Archive(std::move(archive)), Root(std::move(root)), Progress(progress), Stop(stop),
      WholeBytes(WholeEntryBytesFor(workers))
{
}

bool EntryExtractor::InflatesWhole(const PlannedFile &file) const
{
    return file.Method == ZIP_CM_DEFLATE && file.Crc && file.Size <= WholeBytes && file.CompressedSize <= WholeBytes;
}

std::optional<QString> EntryExtractor::Extract(const std::vector<const PlannedFile *> &files,
                                               std::atomic<std::size_t> &next)
{
    QString openError;
    std::unique_ptr<zip_t, ZipCloser> zip(Archive.Open(false, openError));
    if (!zip)
        return QStringLiteral("the archive cannot be opened again: %1").arg(openError);
    ArchiveReader reader(Archive);
    if (!reader.IsOpen())
        return QStringLiteral("the archive cannot be opened again");
    Buffers buffers;
    bool inflatesWhole = false;
    std::int64_t compressedBytes = 0;
    std::int64_t inflatedBytes = 0;
    for (const PlannedFile *file : files) {
        if (InflatesWhole(*file)) {
            inflatesWhole = true;
            compressedBytes = std::max(compressedBytes, file->CompressedSize);
            inflatedBytes = std::max(inflatedBytes, file->Size);
        }
    }
    if (inflatesWhole) {
        buffers.Inflater.reset(libdeflate_alloc_decompressor());
        if (!buffers.Inflater)
            return SystemText(ENOMEM);
        buffers.Compressed = std::make_unique_for_overwrite<char[]>(std::size_t(compressedBytes));
        buffers.Inflated = std::make_unique_for_overwrite<char[]>(std::size_t(inflatedBytes));
    }
    for (std::size_t i = next++; i < files.size(); i = next++) {
        const PlannedFile *file = files[i];
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        if (auto error = ExtractFile(zip.get(), reader, *file, buffers))
            return QStringLiteral("the archive entry \"%1\" cannot be extracted: %2")
                .arg(QString::fromStdString(file->Name), *error);
    }
    return std::nullopt;
}

std::optional<QString> EntryExtractor::ExtractFile(zip_t *zip, ArchiveReader &reader, const PlannedFile &file,
                                                   Buffers &buffers)
{
    if (auto refusal = RefuseLocalHeader(reader, file))
        return refusal;
    const std::filesystem::path target = Root / file.Name;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemText(errno);
    FdCloser closeFd{fd};

    std::int64_t credited = 0;
    std::optional<QString> error = InflatesWhole(file) ? InflateWhole(zip, fd, file, buffers)
                                                       : Stream(zip, fd, file, buffers, credited);
    if (error)
        return error;
    if (Stop.load(std::memory_order_relaxed))
        return std::nullopt;
    if (::fchmod(fd, file.Mode) != 0)
        return SystemText(errno);
    Progress.Credit(file.CompressedSize - credited);
    Progress.FileDone();
    return std::nullopt;
}

// The whole raw deflate data in, the whole file out, in one call each; libdeflate never
// writes past the buffer, whose size is exactly the declared one.
std::optional<QString> EntryExtractor::InflateWhole(zip_t *zip, int fd, const PlannedFile &file, Buffers &buffers)
{
    // libzip reads the local header to find the data and keeps the read within the entry's
    // compressed size.
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, file.Index, ZIP_FL_COMPRESSED));
    if (!entry)
        return QString::fromUtf8(zip_strerror(zip));
    const zip_int64_t read = zip_fread(entry.get(), buffers.Compressed.get(), zip_uint64_t(file.CompressedSize));
    if (read < 0)
        return QString::fromUtf8(zip_file_strerror(entry.get()));
    if (read != file.CompressedSize)
        return QStringLiteral("its compressed data ends after %1 of its declared %2 bytes")
            .arg(read)
            .arg(file.CompressedSize);

    std::size_t inflated = 0;
    switch (libdeflate_deflate_decompress(buffers.Inflater.get(), buffers.Compressed.get(), std::size_t(read),
                                          buffers.Inflated.get(), std::size_t(file.Size), &inflated)) {
    case LIBDEFLATE_SUCCESS:
        break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return QStringLiteral("it holds more data than its declared %1 bytes").arg(file.Size);
    default:
        return QStringLiteral("its compressed data is damaged");
    }
    if (std::int64_t(inflated) != file.Size)
        return QStringLiteral("it ends after %1 of its declared %2 bytes").arg(inflated).arg(file.Size);
    if (libdeflate_crc32(0, buffers.Inflated.get(), inflated) != *file.Crc)
        return QStringLiteral("CRC error"); // libzip's words on the streaming path
    if (!WriteAll(fd, buffers.Inflated.get(), inflated))
        return SystemText(errno);
    return std::nullopt;
}

// Any other entry, in BufferBytes steps through libzip, which inflates it (or copies it when
// stored) and compares the CRC once the data ends.
std::optional<QString> EntryExtractor::Stream(zip_t *zip, int fd, const PlannedFile &file, Buffers &buffers,
                                              std::int64_t &credited)
{
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, file.Index, 0));
    if (!entry)
        return QString::fromUtf8(zip_strerror(zip));
    std::int64_t written = 0;
    while (true) {
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        // Asking for one byte past the declared size shows an entry that inflates to more;
        // reading to the end makes libzip compare the CRC.
        const std::int64_t left = file.Size - written;
        const auto want = zip_uint64_t(std::min<std::int64_t>(std::int64_t(BufferBytes), left + 1));
        const zip_int64_t n = zip_fread(entry.get(), buffers.Step.get(), want);
        if (n < 0)
            return QString::fromUtf8(zip_file_strerror(entry.get()));
        if (n == 0)
            break;
        if (n > left)
            return QStringLiteral("it holds more data than its declared %1 bytes").arg(file.Size);
        if (!WriteAll(fd, buffers.Step.get(), std::size_t(n)))
            return SystemText(errno);
        written += n;
        Credit(file, written, credited);
    }
    if (written != file.Size)
        return QStringLiteral("it ends after %1 of its declared %2 bytes").arg(written).arg(file.Size);
    return std::nullopt;
}

void EntryExtractor::Credit(const PlannedFile &file, std::int64_t written, std::int64_t &credited)
{
    const std::int64_t credit = ExtractionProgress::EntryCredit(file.CompressedSize, file.Size, written);
    Progress.Credit(credit - credited);
    credited = credit;
}
