#include "library/EntryStreamWriter.h"

#include "platform/PosixFile.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr std::size_t LocalHeaderBytes = 30;
constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::uint16_t Stored = 0;
constexpr std::uint16_t Deflated = 8;

std::uint32_t Little(const std::string &bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

} // namespace

struct EntryStreamWriter::Inflater {
    z_stream Stream{};
    bool Ended = false;
    unsigned char Out[256 * 1024];
    Inflater() { inflateInit2(&Stream, -MAX_WBITS); }
    ~Inflater() { inflateEnd(&Stream); }
};

EntryStreamWriter::EntryStreamWriter(int stagingFd, std::int64_t start, std::vector<Entry> entries)
    : StagingFd(stagingFd), Position(start), Entries(std::move(entries))
{
}

EntryStreamWriter::~EntryStreamWriter()
{
    if (Fd >= 0)
        ::close(Fd);
}

bool EntryStreamWriter::Writes(std::uint16_t method)
{
    return method == Stored || method == Deflated;
}

bool EntryStreamWriter::Fail(EntryFault fault)
{
    if (!Fault) {
        Fault = fault;
        FaultPath = Next < Entries.size() ? Entries[Next].File->Path : std::string();
    }
    return false;
}

bool EntryStreamWriter::Feed(const char *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    while (size > 0 && Next < Entries.size() && !Fault) {
        const ManifestFile &file = *Entries[Next].File;
        std::size_t take = 0;
        switch (At) {
        case Step::Before: {
            if (Position > file.EntryOffset)
                return Fail(EntryFault::HeaderDiffers); // entries overlapping: not an archive of ours
            take = std::size_t(std::min<std::int64_t>(file.EntryOffset - Position, std::int64_t(size)));
            if (Position + std::int64_t(take) == file.EntryOffset) {
                At = Step::Header;
                Header.clear();
                HeaderWanted = LocalHeaderBytes;
            }
            break;
        }
        case Step::Header:
        case Step::NameAndExtra: {
            take = std::min(HeaderWanted - Header.size(), size);
            Header.append(reinterpret_cast<const char *>(bytes), take);
            if (Header.size() < HeaderWanted)
                break;
            if (At == Step::Header) {
                if (Little(Header, 0, 4) != LocalSignature || Little(Header, 8, 2) != file.Method
                    || Little(Header, 26, 2) != file.Path.size())
                    return Fail(EntryFault::HeaderDiffers);
                HeaderWanted = LocalHeaderBytes + Little(Header, 26, 2) + Little(Header, 28, 2);
                At = Step::NameAndExtra;
                if (Header.size() < HeaderWanted)
                    break;
            }
            if (Header.compare(LocalHeaderBytes, file.Path.size(), file.Path) != 0
                || file.EntryOffset + std::int64_t(HeaderWanted) + file.CompressedSize > file.EntryLimit)
                return Fail(EntryFault::HeaderDiffers);
            if (!StartData())
                return false;
            break;
        }
        case Step::Data:
            take = std::size_t(std::min<std::int64_t>(DataLeft, std::int64_t(size)));
            if (!TakeData(bytes, take))
                return false;
            DataLeft -= std::int64_t(take);
            break;
        }
        Position += std::int64_t(take);
        bytes += take;
        size -= take;
        if (At == Step::Data && DataLeft == 0 && !EndEntry())
            return false;
    }
    return !Fault;
}

bool EntryStreamWriter::StartData()
{
    const ManifestFile &file = *Entries[Next].File;
    Fd = ::openat(StagingFd, Entries[Next].StagedName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0)
        return Fail(EntryFault::WriteFailed);
    At = Step::Data;
    DataLeft = file.CompressedSize;
    Written = 0;
    Crc = std::uint32_t(crc32_z(0, nullptr, 0));
    Inflate.reset(file.Method == Deflated ? new Inflater : nullptr);
    return true;
}

bool EntryStreamWriter::Write(const unsigned char *data, std::size_t size)
{
    Written += std::int64_t(size);
    if (Written > Entries[Next].File->Size)
        return Fail(EntryFault::DataDiffers);
    Crc = std::uint32_t(crc32_z(Crc, data, size));
    if (!PosixFile::writeAll(Fd, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))))
        return Fail(EntryFault::WriteFailed);
    return true;
}

bool EntryStreamWriter::TakeData(const unsigned char *data, std::size_t size)
{
    if (!Inflate)
        return Write(data, size);
    z_stream &stream = Inflate->Stream;
    stream.next_in = const_cast<unsigned char *>(data);
    stream.avail_in = unsigned(size);
    while (stream.avail_in > 0 || (!Inflate->Ended && stream.avail_out == 0)) {
        if (Inflate->Ended)
            return Fail(EntryFault::DataDiffers); // bytes after the end of the deflate stream
        stream.next_out = Inflate->Out;
        stream.avail_out = sizeof Inflate->Out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return Fail(EntryFault::DataDiffers);
        Inflate->Ended = result == Z_STREAM_END;
        const std::size_t produced = sizeof Inflate->Out - stream.avail_out;
        if (produced > 0 && !Write(Inflate->Out, produced))
            return false;
        if (result == Z_BUF_ERROR && produced == 0)
            break;
    }
    return true;
}

bool EntryStreamWriter::EndEntry()
{
    const ManifestFile &file = *Entries[Next].File;
    if ((Inflate && !Inflate->Ended) || Written != file.Size || Crc != file.Crc)
        return Fail(EntryFault::DataDiffers);
    const bool closed = ::fsync(Fd) == 0 && ::close(Fd) == 0;
    Fd = -1;
    if (!closed)
        return Fail(EntryFault::WriteFailed);
    Inflate.reset();
    At = Step::Before;
    ++Next;
    return true;
}
