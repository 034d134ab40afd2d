#include "library/GrowingArchive.h"

#include "library/CentralDirectory.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

// One reader's position in the archive, for libzip.
struct GrowingArchive::Reader {
    // Keeps the archive alive for as long as libzip holds the source.
    std::shared_ptr<GrowingArchive> Archive;
    std::int64_t Position = 0;
    zip_error_t Error;

    static zip_int64_t Call(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *reader = static_cast<Reader *>(state);
        GrowingArchive &archive = *reader->Archive;
        switch (command) {
        case ZIP_SOURCE_OPEN:
            reader->Position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Capped at the archive's end, where 0 tells libzip that the file is over; Read relies
            // on this cap and checks no upper bound itself.
            const std::int64_t n = std::min<std::int64_t>(std::int64_t(length), archive.ArchiveLength - reader->Position);
            if (n <= 0)
                return 0;
            if (!archive.Read(reader->Position, static_cast<char *>(data), n)) {
                zip_error_set(&reader->Error, ZIP_ER_READ, EIO);
                return -1;
            }
            reader->Position += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(archive.ArchiveLength);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(*st);
        }
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t to = zip_source_seek_compute_offset(zip_uint64_t(reader->Position),
                                                                  zip_uint64_t(archive.ArchiveLength), data, length,
                                                                  &reader->Error);
            if (to < 0)
                return -1;
            reader->Position = to;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return reader->Position;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&reader->Error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&reader->Error);
            // The reader belongs to libzip's source and ends with it; nothing may use it after
            // this command.
            delete reader;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&reader->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

GrowingArchive::GrowingArchive(std::filesystem::path partFile, std::int64_t length, std::int64_t tailOffset,
                               QByteArray tail)
    : PartFile(std::move(partFile)), ArchiveLength(length), TailOffset(tailOffset), Tail(std::move(tail))
{
}

GrowingArchive::~GrowingArchive()
{
    if (Fd >= 0)
        ::close(Fd);
}

std::optional<std::int64_t> GrowingArchive::CentralDirectoryStart(const QByteArray &tail, std::int64_t tailOffset,
                                                                  std::int64_t length)
{
    const auto end = FindEndRecord(tail.constData(), std::size_t(tail.size()), tailOffset, length);
    if (!end)
        return std::nullopt;
    std::int64_t start = end->DirectoryStart;
    if (const auto record = end->Zip64Record) {
        const qsizetype inTail = qsizetype(*record - tailOffset);
        if (inTail < 0 || inTail + qsizetype(Zip64EndBytes) > tail.size()) // the record lies before the bytes given
            return *record;
        const auto zip64 = ReadZip64End(tail.constData() + inTail);
        if (!zip64)
            return std::nullopt;
        start = std::min<std::int64_t>(std::int64_t(zip64->DirectoryStart), *record);
    }
    if (start < 0 || start > end->At)
        return std::nullopt;
    return start;
}

void GrowingArchive::WrittenUpTo(std::int64_t bytes)
{
    {
        std::lock_guard guard(Lock);
        // Opened once, at the first report. The descriptor stays with that file even if its name
        // changes later, and O_NOFOLLOW refuses a link.
        if (Fd < 0 && !Stopped)
            Fd = ::open(PartFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (bytes < OnDisk || Fd < 0)
            Stopped = true; // started anew: what was read may not be this file's
        OnDisk = std::max(OnDisk, bytes);
    }
    Arrived.notify_all();
}

void GrowingArchive::DownloadEnded(bool succeeded, const std::filesystem::path &wholeFile)
{
    {
        std::lock_guard guard(Lock);
        Ended = true;
        // A stream that broke or was abandoned earlier stays failed, even if the download itself
        // went well.
        Succeeded = succeeded && !Stopped;
        Whole = wholeFile;
        if (!Succeeded)
            Stopped = true;
    }
    Arrived.notify_all();
}

void GrowingArchive::Abandon()
{
    {
        std::lock_guard guard(Lock);
        Stopped = true;
    }
    Arrived.notify_all();
}

bool GrowingArchive::Broken() const
{
    std::lock_guard guard(Lock);
    return Stopped;
}

std::filesystem::path GrowingArchive::WholeFile() const
{
    std::lock_guard guard(Lock);
    return Whole;
}

bool GrowingArchive::WaitUntilWhole()
{
    std::unique_lock guard(Lock);
    Arrived.wait(guard, [this] { return Ended || Stopped; });
    if (!Succeeded || Stopped)
        return false;
    // The file that arrived must end as the bytes read first: else it changed on the way.
    const int fd = ::open(Whole.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    QByteArray end(Tail.size(), '\0');
    // The order matters: a failed open ends the test before the descriptor is used, and the length
    // is compared before the tail's bytes are read.
    const bool same = fd >= 0 && ::lseek(fd, 0, SEEK_END) == ArchiveLength
                   && ::pread(fd, end.data(), std::size_t(end.size()), off_t(TailOffset)) == end.size() && end == Tail;
    if (fd >= 0)
        ::close(fd);
    // Makes Broken() report the mismatch too.
    if (!same)
        Stopped = true;
    return same;
}

bool GrowingArchive::Read(std::int64_t offset, char *into, std::int64_t size)
{
    // The end comes from memory; what lies before it from the part file, once written.
    if (offset + size > TailOffset) {
        // With TailOffset 1000, a read of 300 bytes at 900 copies 200 tail bytes to into + 100 and
        // leaves size at 100 for the part file. A read wholly inside the tail leaves 0 and never
        // waits.
        const std::int64_t from = std::max(offset, TailOffset);
        std::memcpy(into + (from - offset), Tail.constData() + (from - TailOffset), std::size_t(offset + size - from));
        size = from - offset;
    }
    if (size <= 0)
        return true;
    std::unique_lock guard(Lock);
    // A successful end counts as everything written, even if the last progress report fell short
    // of this range.
    Arrived.wait(guard, [&] { return Stopped || OnDisk >= offset + size || (Ended && Succeeded); });
    if (Stopped)
        return false;
    // Fd is set once and closed only by the destructor, so the copy stays valid without the lock.
    // Holding the lock during disk reads would block the download's reports and other readers.
    const int fd = Fd;
    guard.unlock();
    while (size > 0) {
        // pread can return fewer bytes than asked, hence the loop. It takes its own offset, so
        // threads can share the descriptor without moving each other's position.
        const ssize_t n = ::pread(fd, into, std::size_t(size), off_t(offset));
        if (n <= 0)
            return false;
        into += n;
        offset += n;
        size -= n;
    }
    return true;
}

zip_source_t *GrowingArchive::NewSource(zip_error_t *error)
{
    // shared_from_this requires that a shared_ptr already owns the archive.
    auto *reader = new Reader{shared_from_this(), 0, {}};
    zip_error_init(&reader->Error);
    zip_source_t *source = zip_source_function_create(&Reader::Call, reader, error);
    // Without a source libzip will never send ZIP_SOURCE_FREE, so the reader is released here.
    if (!source) {
        zip_error_fini(&reader->Error);
        delete reader;
    }
    return source;
}
