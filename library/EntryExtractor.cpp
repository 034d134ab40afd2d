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
#include <zlib.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
// Entry handles live inside InflateWhole and Stream, so each is closed before the archive handle
// that Extract holds around them.
struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
struct InflaterFreer {
    void operator()(libdeflate_decompressor *inflater) const { libdeflate_free_decompressor(inflater); }
};
// Closes the descriptor on every way out of ExtractFile. Keep it a single local object: a copy
// would close the same number twice.
struct FdCloser {
    int Fd;
    ~FdCloser() { ::close(Fd); }
};

// An entry that could not be written; Extract() names the entry.
ExtractionFailure Unwritten(EntryWriteFault why)
{
    ExtractionFailure failure;
    failure.Fault = ExtractionFault::EntryNotExtracted;
    failure.Write = why;
    return failure;
}

ExtractionFailure SystemFault(int error)
{
    ExtractionFailure failure = Unwritten(EntryWriteFault::System);
    failure.OsError = error;
    return failure;
}

// write() may take less than asked: if 100 of 256 KiB go out, the next round offers the other 156.
// On failure errno is left for the caller to turn into text.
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

// Where the entry's data start, as its local header places them; they must end where the plan
// allows: an archive still downloading was planned from its central directory alone.
std::optional<ExtractionFailure> LocateData(ArchiveReader &reader, const PlannedFile &file, std::int64_t &data)
{
    const auto headerBytes = LocalHeaderBytes(reader, file.LocalHeaderOffset);
    if (!headerBytes)
        return Unwritten(EntryWriteFault::LocalHeaderUnreadable);
    std::int64_t end = 0;
    if (__builtin_add_overflow(file.LocalHeaderOffset, *headerBytes, &data)
        || __builtin_add_overflow(data, file.CompressedSize, &end) || end > file.DataLimit)
        return Unwritten(file.LimitIsDirectory ? EntryWriteFault::DataInDirectory : EntryWriteFault::DataOverNext);
    return std::nullopt;
}

ExtractionFailure HoldsMore(const PlannedFile &file)
{
    ExtractionFailure failure = Unwritten(EntryWriteFault::HoldsMore);
    failure.Limit = file.Size;
    return failure;
}

ExtractionFailure EndsEarly(std::int64_t written, const PlannedFile &file)
{
    ExtractionFailure failure = Unwritten(EntryWriteFault::EndsEarly);
    failure.Number = written;
    failure.Limit = file.Size;
    return failure;
}

ExtractionFailure LibraryFault(const char *words)
{
    ExtractionFailure failure = Unwritten(EntryWriteFault::Library);
    failure.Text = QString::fromUtf8(words);
    return failure;
}

const ExtractionFailure CrcError = Unwritten(EntryWriteFault::CrcMismatch);

// Once an entry's data have ended: all of its declared bytes were written, with its CRC.
std::optional<ExtractionFailure> CheckEnd(const PlannedFile &file, std::int64_t written, std::uint32_t crc)
{
    if (written != file.Size)
        return EndsEarly(written, file);
    if (crc != *file.Crc)
        return CrcError;
    return std::nullopt;
}
const ExtractionFailure DataUnreadable = Unwritten(EntryWriteFault::DataUnreadable);
const ExtractionFailure DataDamaged = Unwritten(EntryWriteFault::DataDamaged);

} // namespace

// Reused from entry to entry by one worker; each part made on first need.
struct EntryExtractor::Buffers {
    std::unique_ptr<char[]> Step = std::make_unique_for_overwrite<char[]>(BufferBytes);
    std::unique_ptr<char[]> Input; // raw data of an entry inflated in steps
    std::optional<z_stream> Steps;
    // For entries inflated whole, each sized for the largest one.
    std::unique_ptr<libdeflate_decompressor, InflaterFreer> Inflater;
    std::unique_ptr<char[]> Compressed;
    std::unique_ptr<char[]> Inflated;
    std::unique_ptr<zip_t, ZipCloser> Zip;

    ~Buffers()
    {
        if (Steps)
            inflateEnd(&*Steps);
    }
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

std::optional<ExtractionFailure> EntryExtractor::Extract(const std::vector<const PlannedFile *> &files,
                                               std::atomic<std::size_t> &next)
{
    ArchiveReader reader(Archive);
    if (!reader.IsOpen())
        return FailureOf(ExtractionFault::ArchiveNotReopened);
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
            return SystemFailure(ExtractionFault::SystemFailed, ENOMEM);
        buffers.Compressed = std::make_unique_for_overwrite<char[]>(std::size_t(compressedBytes));
        buffers.Inflated = std::make_unique_for_overwrite<char[]>(std::size_t(inflatedBytes));
    }
    for (std::size_t i = next++; i < files.size(); i = next++) {
        const PlannedFile *file = files[i];
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        if (auto error = ExtractFile(reader, *file, buffers)) {
            error->Entry = file->Name;
            return error;
        }
    }
    return std::nullopt;
}

std::optional<ExtractionFailure> EntryExtractor::ExtractFile(ArchiveReader &reader, const PlannedFile &file, Buffers &buffers)
{
    std::int64_t data = 0;
    if (auto refusal = LocateData(reader, file, data))
        return refusal;
    const std::filesystem::path target = Root / file.Name;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemFault(errno);
    FdCloser closeFd{fd};

    std::int64_t credited = 0;
    std::optional<ExtractionFailure> error;
    if (InflatesWhole(file))
        error = InflateWhole(reader, data, fd, file, buffers);
    else if (file.Crc && file.Method == ZIP_CM_STORE)
        error = CopyStored(reader, data, fd, file, buffers, credited);
    else if (file.Crc && file.Method == ZIP_CM_DEFLATE)
        error = InflateInSteps(reader, data, fd, file, buffers, credited);
    else
        error = StreamThroughLibzip(fd, file, buffers, credited);
    if (error)
        return error;
    if (Stop.load(std::memory_order_relaxed))
        return std::nullopt;
    if (::fchmod(fd, file.Mode) != 0)
        return SystemFault(errno);
    Progress.Credit(file.CompressedSize - credited);
    Progress.FileDone();
    return std::nullopt;
}

// The whole raw deflate data in, the whole file out, in one call each; libdeflate never
// writes past the buffer, whose size is exactly the declared one.
std::optional<ExtractionFailure> EntryExtractor::InflateWhole(ArchiveReader &reader, std::int64_t data, int fd,
                                                    const PlannedFile &file, Buffers &buffers)
{
    if (!reader.Read(data, buffers.Compressed.get(), std::size_t(file.CompressedSize)))
        return DataUnreadable;
    std::size_t inflated = 0;
    switch (libdeflate_deflate_decompress(buffers.Inflater.get(), buffers.Compressed.get(),
                                          std::size_t(file.CompressedSize), buffers.Inflated.get(),
                                          std::size_t(file.Size), &inflated)) {
    case LIBDEFLATE_SUCCESS:
        break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return HoldsMore(file);
    default:
        return DataDamaged;
    }
    if (std::int64_t(inflated) != file.Size)
        return EndsEarly(std::int64_t(inflated), file);
    if (libdeflate_crc32(0, buffers.Inflated.get(), inflated) != *file.Crc)
        return CrcError;
    if (!WriteAll(fd, buffers.Inflated.get(), inflated))
        return SystemFault(errno);
    return std::nullopt;
}

std::optional<ExtractionFailure> EntryExtractor::WriteStep(int fd, const PlannedFile &file, const char *data, std::size_t size,
                                                 std::int64_t &written, std::uint32_t &crc, std::int64_t &credited)
{
    if (std::int64_t(size) > file.Size - written)
        return HoldsMore(file); // checked before the step reaches the disk
    crc = libdeflate_crc32(crc, data, size);
    if (!WriteAll(fd, data, size))
        return SystemFault(errno);
    written += std::int64_t(size);
    Credit(file, written, credited);
    return std::nullopt;
}

// A stored entry: its raw data copied in steps; a compressed size other than the declared
// one is a size the data do not have.
std::optional<ExtractionFailure> EntryExtractor::CopyStored(ArchiveReader &reader, std::int64_t data, int fd,
                                                  const PlannedFile &file, Buffers &buffers, std::int64_t &credited)
{
    if (file.CompressedSize > file.Size)
        return HoldsMore(file);
    std::int64_t written = 0;
    std::uint32_t crc = 0;
    while (written < file.CompressedSize) {
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        const auto step = std::size_t(std::min<std::int64_t>(std::int64_t(BufferBytes), file.CompressedSize - written));
        if (!reader.Read(data + written, buffers.Step.get(), step))
            return DataUnreadable;
        if (auto error = WriteStep(fd, file, buffers.Step.get(), step, written, crc, credited))
            return error;
    }
    return CheckEnd(file, written, crc);
}

// A deflate entry too large to inflate whole: its raw data read and inflated by zlib in
// steps, each step's output checked against the declared size before it is written.
std::optional<ExtractionFailure> EntryExtractor::InflateInSteps(ArchiveReader &reader, std::int64_t data, int fd,
                                                      const PlannedFile &file, Buffers &buffers, std::int64_t &credited)
{
    if (!buffers.Steps) {
        buffers.Steps.emplace();
        *buffers.Steps = z_stream{};
        if (inflateInit2(&*buffers.Steps, -MAX_WBITS) != Z_OK) {
            buffers.Steps.reset();
            return SystemFault(ENOMEM);
        }
        buffers.Input = std::make_unique_for_overwrite<char[]>(BufferBytes);
    } else {
        inflateReset(&*buffers.Steps);
    }
    z_stream &z = *buffers.Steps;
    z.avail_in = 0;
    std::int64_t consumed = 0;
    std::int64_t written = 0;
    std::uint32_t crc = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (Stop.load(std::memory_order_relaxed))
            return std::nullopt;
        if (z.avail_in == 0) {
            const auto step = std::size_t(std::min<std::int64_t>(std::int64_t(BufferBytes), file.CompressedSize - consumed));
            if (step == 0)
                return DataDamaged; // the stream goes on past the entry's compressed size
            if (!reader.Read(data + consumed, buffers.Input.get(), step))
                return DataUnreadable;
            consumed += std::int64_t(step);
            z.next_in = reinterpret_cast<Bytef *>(buffers.Input.get());
            z.avail_in = uInt(step);
        }
        z.next_out = reinterpret_cast<Bytef *>(buffers.Step.get());
        z.avail_out = uInt(BufferBytes);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && z.avail_in == 0))
            return DataDamaged;
        if (auto error = WriteStep(fd, file, buffers.Step.get(), BufferBytes - z.avail_out, written, crc, credited))
            return error;
    }
    return CheckEnd(file, written, crc);
}

// Any other method, in BufferBytes steps through libzip, which inflates it and compares the
// CRC once the data ends.
std::optional<ExtractionFailure> EntryExtractor::StreamThroughLibzip(int fd, const PlannedFile &file, Buffers &buffers,
                                                           std::int64_t &credited)
{
    if (!buffers.Zip) {
        QString openError;
        buffers.Zip.reset(Archive.Open(false, openError));
        if (!buffers.Zip) {
            ExtractionFailure failure = Unwritten(EntryWriteFault::ArchiveNotReopened);
            failure.Text = openError;
            return failure;
        }
    }
    zip_t *zip = buffers.Zip.get();
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, file.Index, 0));
    if (!entry)
        return LibraryFault(zip_strerror(zip));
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
            return LibraryFault(zip_file_strerror(entry.get()));
        if (n == 0)
            break;
        if (n > left)
            return HoldsMore(file);
        if (!WriteAll(fd, buffers.Step.get(), std::size_t(n)))
            return SystemFault(errno);
        written += n;
        Credit(file, written, credited);
    }
    if (written != file.Size)
        return EndsEarly(written, file);
    return std::nullopt;
}

// Works out the credit from the total written and passes on only its growth, so rounding does not
// add up. With 10 compressed bytes for 30, writing 10 at a time credits 3, 3 and 4.
void EntryExtractor::Credit(const PlannedFile &file, std::int64_t written, std::int64_t &credited)
{
    const std::int64_t credit = ExtractionProgress::EntryCredit(file.CompressedSize, file.Size, written);
    Progress.Credit(credit - credited);
    credited = credit;
}
