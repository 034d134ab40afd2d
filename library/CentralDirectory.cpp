#include "library/CentralDirectory.h"

#include "library/ArchiveReader.h"

#include <algorithm>
#include <cstdint>

namespace {

std::uint64_t Little(const char *at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(at[i]);
    return value;
}

constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t Zip64EndSignature = 0x06064b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::size_t EndBytes = 22;
constexpr std::size_t Zip64LocatorBytes = 20;
constexpr std::size_t CentralBytes = 46;
constexpr std::size_t LocalBytes = 30;
constexpr std::size_t MaxCommentBytes = 0xffff;
constexpr std::uint64_t InZip64 = 0xffffffff;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
// Far more than the central directory of any game (a million entries take about 100 MB).
constexpr std::int64_t MaxDirectoryBytes = std::int64_t(1) << 30;

// The zip64 values of a central record: each 32-bit field that says "in zip64" takes the next
// 8 bytes of the first zip64 extra field, in the order of the format; false when that field is
// too short or the extra fields run past their length.
bool ApplyZip64(const char *extra, std::size_t extraBytes, std::uint64_t &size, std::uint64_t &compressed,
                std::uint64_t &offset)
{
    std::uint64_t *const fields[] = {&size, &compressed, &offset};
    if (std::none_of(std::begin(fields), std::end(fields), [](auto *field) { return *field == InZip64; }))
        return true;
    for (std::size_t at = 0; at + 4 <= extraBytes;) {
        const auto id = std::uint16_t(Little(extra + at, 2));
        const std::size_t length = Little(extra + at + 2, 2);
        if (at + 4 + length > extraBytes)
            return false;
        if (id == Zip64ExtraId) {
            std::size_t used = 0;
            for (std::uint64_t *field : fields) {
                if (*field != InZip64)
                    continue;
                if (used + 8 > length)
                    return false;
                *field = Little(extra + at + 4 + used, 8);
                used += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    return true; // no zip64 field: the 32-bit values stand, as libzip reads them
}

} // namespace

std::optional<EndRecord> FindEndRecord(const char *tail, std::size_t tailBytes, std::int64_t tailOffset,
                                       std::int64_t length)
{
    if (tailOffset < 0 || tailOffset + std::int64_t(tailBytes) != length || tailBytes < EndBytes)
        return std::nullopt;
    const std::size_t lowest = tailBytes > EndBytes + MaxCommentBytes ? tailBytes - EndBytes - MaxCommentBytes : 0;
    for (std::size_t at = tailBytes - EndBytes + 1; at-- > lowest;) {
        const char *end = tail + at;
        if (Little(end, 4) != EndSignature || at + EndBytes + Little(end + 20, 2) != tailBytes)
            continue;
        EndRecord record;
        record.At = tailOffset + std::int64_t(at);
        record.Entries = Little(end + 10, 2);
        record.DirectoryBytes = std::int64_t(Little(end + 12, 4));
        record.DirectoryStart = std::int64_t(Little(end + 16, 4));
        if (at >= Zip64LocatorBytes && Little(end - Zip64LocatorBytes, 4) == Zip64LocatorSignature) {
            const std::uint64_t zip64 = Little(end - Zip64LocatorBytes + 8, 8);
            if (zip64 >= std::uint64_t(record.At))
                return std::nullopt;
            record.Zip64Record = std::int64_t(zip64);
        }
        return record;
    }
    return std::nullopt;
}

std::optional<Zip64End> ReadZip64End(const char *record)
{
    if (Little(record, 4) != Zip64EndSignature)
        return std::nullopt;
    return Zip64End{Little(record + 32, 8), Little(record + 40, 8), Little(record + 48, 8)};
}

std::variant<CentralDirectory, ArchiveDamage> ReadCentralDirectory(ArchiveReader &reader, std::int64_t archiveBytes)
{
    const std::size_t tailBytes = std::size_t(std::min<std::int64_t>(archiveBytes, EndBytes + MaxCommentBytes
                                                                                       + Zip64LocatorBytes));
    std::string tail(tailBytes, '\0');
    if (!reader.Read(archiveBytes - std::int64_t(tailBytes), tail.data(), tailBytes))
        return ArchiveDamage::EndUnreadable;
    const auto end = FindEndRecord(tail.data(), tailBytes, archiveBytes - std::int64_t(tailBytes), archiveBytes);
    if (!end)
        return ArchiveDamage::NoEndRecord;
    std::uint64_t entries = end->Entries;
    std::uint64_t directoryBytes = std::uint64_t(end->DirectoryBytes);
    std::uint64_t start = std::uint64_t(end->DirectoryStart);
    std::int64_t directoryEnd = end->At;
    if (end->Zip64Record) {
        char record[Zip64EndBytes];
        const auto zip64 = *end->Zip64Record + std::int64_t(Zip64EndBytes) <= end->At
                                   && reader.Read(*end->Zip64Record, record, Zip64EndBytes)
                               ? ReadZip64End(record)
                               : std::nullopt;
        if (!zip64)
            return ArchiveDamage::Zip64EndUnreadable;
        entries = zip64->Entries;
        directoryBytes = zip64->DirectoryBytes;
        start = zip64->DirectoryStart;
        directoryEnd = *end->Zip64Record;
    }
    // The records lie between their start and the end record, each at least 46 bytes long.
    if (start > std::uint64_t(directoryEnd) || directoryBytes > std::uint64_t(directoryEnd) - start
        || std::int64_t(directoryBytes) > MaxDirectoryBytes || entries > directoryBytes / CentralBytes)
        return ArchiveDamage::DirectoryDoesNotFit;

    CentralDirectory directory;
    directory.Start = std::int64_t(start);
    std::string bytes(std::size_t(directoryBytes), '\0');
    if (!reader.Read(directory.Start, bytes.data(), bytes.size()))
        return ArchiveDamage::DirectoryUnreadable;
    directory.Records.reserve(std::size_t(entries));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const char *record = bytes.data() + at;
        if (bytes.size() - at < CentralBytes || Little(record, 4) != CentralSignature)
            return ArchiveDamage::RecordCutShort;
        const std::size_t nameBytes = Little(record + 28, 2);
        const std::size_t extraBytes = Little(record + 30, 2);
        const std::size_t commentBytes = Little(record + 32, 2);
        if (bytes.size() - at - CentralBytes < nameBytes + extraBytes + commentBytes)
            return ArchiveDamage::RecordCutShort;
        std::uint64_t compressed = Little(record + 20, 4);
        std::uint64_t size = Little(record + 24, 4);
        std::uint64_t offset = Little(record + 42, 4);
        if (!ApplyZip64(record + CentralBytes + nameBytes, extraBytes, size, compressed, offset))
            return ArchiveDamage::ExtraFieldCutShort;
        if (size > INT64_MAX || compressed > INT64_MAX || offset > INT64_MAX)
            return ArchiveDamage::BeyondAnyFile;
        directory.Records.push_back({std::string(record + CentralBytes, nameBytes), std::int64_t(offset),
                                     std::int64_t(compressed), std::int64_t(size)});
        at += CentralBytes + nameBytes + extraBytes + commentBytes;
    }
    return directory;
}

std::optional<std::int64_t> LocalHeaderBytes(ArchiveReader &reader, std::int64_t offset)
{
    char header[LocalBytes];
    if (!reader.Read(offset, header, LocalBytes) || Little(header, 4) != LocalSignature)
        return std::nullopt;
    return std::int64_t(LocalBytes + Little(header + 26, 2) + Little(header + 28, 2));
}
