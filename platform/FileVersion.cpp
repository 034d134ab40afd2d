/*
 * Finds a program's version by following the file's own headers, without loading or running it.
 * FileVersionText() maps the file and picks the PE or ELF reader by its first bytes. Both go
 * through ByteReader, since offsets and sizes come from the file and may point anywhere. The PE
 * path walks the resource tree to the version block and then checks the block's own layout; the
 * ELF path searches the note sections. A failed step ends in empty text, not in an error.
 */
#include "platform/FileVersion.h"

#include "platform/ByteReader.h"
#include "platform/VersionNote.h"

#include <QFile>

namespace {

QByteArray joinParts(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    return QByteArray::number(a) + '.' + QByteArray::number(b) + '.' + QByteArray::number(c) + '.'
        + QByteArray::number(d);
}

// --- PE: DOS header -> PE header -> resource directory -> RT_VERSION -> VS_FIXEDFILEINFO ---

constexpr std::uint32_t RtVersion = 16;
constexpr std::uint32_t FixedFileInfoSignature = 0xFEEF04BDu;
constexpr std::uint32_t FixedFileInfoSize = 52;
// In an entry's offset field this bit means another directory follows; in its name field it marks
// a string name instead of a number.
constexpr std::uint32_t SubdirectoryFlag = 0x80000000u;

struct PeSections {
    const ByteReader &reader;
    std::uint64_t tableOffset;
    std::uint16_t count;

    // File offset of a relative virtual address, if some section's raw data holds it.
    std::optional<std::uint64_t> offsetOf(std::uint32_t rva) const
    {
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t header = tableOffset + std::uint64_t(i) * 40;
            const auto virtualAddress = reader.u32(header + 12);
            const auto rawSize = reader.u32(header + 16);
            const auto rawPointer = reader.u32(header + 20);
            if (!virtualAddress || !rawSize || !rawPointer)
                return std::nullopt;
            // The first comparison keeps the unsigned subtraction from wrapping. For a section at
            // address 0x3000 whose raw data starts at 0x1E00 in the file, 0x3010 gives 0x1E10.
            if (rva >= *virtualAddress && rva - *virtualAddress < *rawSize)
                return std::uint64_t(*rawPointer) + (rva - *virtualAddress);
        }
        return std::nullopt;
    }
};

// Offset field of the wanted entry of one resource directory: the entry with the given id,
// or the first entry when no id is asked for.
std::optional<std::uint32_t> resourceEntry(const ByteReader &reader, std::uint64_t directory,
                                           std::optional<std::uint32_t> wantedId)
{
    const auto named = reader.u16(directory + 12);
    const auto ids = reader.u16(directory + 14);
    if (!named || !ids)
        return std::nullopt;
    // Entries with string names come first and numbered ones follow in the same array, so both
    // counts are needed to reach the numbered ones.
    const std::uint32_t total = std::uint32_t(*named) + *ids;
    for (std::uint32_t i = 0; i < total; ++i) {
        const std::uint64_t entry = directory + 16 + std::uint64_t(i) * 8;
        const auto name = reader.u32(entry);
        const auto offset = reader.u32(entry + 4);
        if (!name || !offset)
            return std::nullopt;
        if (!wantedId || (!(*name & SubdirectoryFlag) && *name == *wantedId))
            return offset;
    }
    return std::nullopt;
}

// Returns the version resource's file offset and sets blockSize only on success.
std::optional<std::uint64_t> peVersionBlock(const ByteReader &reader, std::uint32_t &blockSize)
{
    if (!reader.contains(0, 2) || reader.u16(0) != 0x5A4D) // "MZ"
        return std::nullopt;
    const auto peOffset = reader.u32(0x3C);
    // An empty optional is unequal to any number, so this test also refuses a header cut off by
    // the end of the file.
    if (!peOffset || reader.u32(*peOffset) != 0x00004550u) // "PE\0\0"
        return std::nullopt;
    const std::uint64_t coff = std::uint64_t(*peOffset) + 4;
    const auto sectionCount = reader.u16(coff + 2);
    const auto optionalSize = reader.u16(coff + 16);
    if (!sectionCount || !optionalSize)
        return std::nullopt;
    const std::uint64_t optional = coff + 20;
    const auto magic = reader.u16(optional);
    if (!magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    // The 64-bit form has wider fields ahead of the directories, which moves the count and the
    // table 16 bytes further on.
    const bool plus = *magic == 0x20B;
    const std::uint64_t countField = optional + (plus ? 108 : 92);
    const std::uint64_t directories = optional + (plus ? 112 : 96);
    const auto directoryCount = reader.u32(countField);
    // The resource directory is the third entry, index 2, so three 8-byte entries must fit in the
    // declared header: at least 96 + 24 = 120 bytes in the 32-bit form.
    if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + *optionalSize)
        return std::nullopt;
    const auto resourceRva = reader.u32(directories + 2 * 8);
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;

    const PeSections sections{reader, optional + *optionalSize, *sectionCount};
    const auto root = sections.offsetOf(*resourceRva);
    if (!root)
        return std::nullopt;

    // Three levels: type RT_VERSION, then the first name, then the first language.
    const auto byType = resourceEntry(reader, *root, RtVersion);
    if (!byType || !(*byType & SubdirectoryFlag))
        return std::nullopt;
    // Offsets in the tree count from the root, not from the parent directory: 0x80000018 without
    // its flag bit leads to *root + 0x18.
    const auto byName = resourceEntry(reader, *root + (*byType & ~SubdirectoryFlag), std::nullopt);
    if (!byName || !(*byName & SubdirectoryFlag))
        return std::nullopt;
    const auto byLanguage = resourceEntry(reader, *root + (*byName & ~SubdirectoryFlag), std::nullopt);
    // The third level must lead to a data entry, so here the subdirectory bit has to be clear.
    if (!byLanguage || (*byLanguage & SubdirectoryFlag))
        return std::nullopt;
    const std::uint64_t dataEntry = *root + *byLanguage;
    const auto dataRva = reader.u32(dataEntry);
    const auto dataSize = reader.u32(dataEntry + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    // Unlike the tree's offsets, the data entry holds a virtual address, so it goes through the
    // section table again.
    const auto block = sections.offsetOf(*dataRva);
    if (!block || !reader.contains(*block, *dataSize))
        return std::nullopt;
    blockSize = *dataSize;
    return block;
}

} // namespace

QByteArray PeVersionText(const QByteArray &image)
{
    const ByteReader reader(image);
    std::uint32_t blockSize = 0;
    const auto block = peVersionBlock(reader, blockSize);
    if (!block)
        return {};
    // VS_VERSIONINFO: wLength, wValueLength, wType, the key as UTF-16 up to its NUL, padding
    // to 32 bits, then the value, the fixed file information.
    const auto length = reader.u16(*block);
    const auto valueLength = reader.u16(*block + 2);
    if (!length || !valueLength || *valueLength < FixedFileInfoSize)
        return {};
    // The block's own length may claim more than the resource holds; the smaller of the two bounds
    // the reads below.
    const std::uint64_t limit = *block + std::min<std::uint32_t>(*length, blockSize);
    std::uint64_t cursor = *block + 6;
    while (true) {
        const auto unit = reader.u16(cursor);
        if (!unit || cursor + 2 > limit)
            return {};
        cursor += 2;
        if (*unit == 0)
            break;
    }
    // Padding is counted from the block's start, not the file's. The usual key, 15 characters and
    // a NUL, ends at 6 + 32 = 38, and the value then starts at 40.
    cursor = (cursor - *block + 3) / 4 * 4 + *block;
    if (cursor + FixedFileInfoSize > limit || reader.u32(cursor) != FixedFileInfoSignature)
        return {};
    const auto mostSignificant = reader.u32(cursor + 8);
    const auto leastSignificant = reader.u32(cursor + 12);
    if (!mostSignificant || !leastSignificant)
        return {};
    return joinParts(*mostSignificant >> 16, *mostSignificant & 0xFFFF, *leastSignificant >> 16,
                     *leastSignificant & 0xFFFF);
}

// --- ELF: section headers -> SHT_NOTE sections -> our version note ---

QByteArray ElfVersionText(const QByteArray &image)
{
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    if (image.size() < 16 || !image.startsWith("\x7f" "ELF"))
        return {};
    const auto elfClass = static_cast<unsigned char>(image[4]);
    const auto elfData = static_cast<unsigned char>(image[5]);
    if ((elfClass != 1 && elfClass != 2) || (elfData != 1 && elfData != 2))
        return {};
    const bool is64 = elfClass == 2;
    const ByteReader reader(image, elfData == 2);

    // The 32-bit offset is widened so both classes share the arithmetic below; an empty result
    // stays empty.
    const auto sectionTable = is64 ? reader.u64(0x28) : std::optional<std::uint64_t>(reader.u32(0x20));
    const auto entrySize = reader.u16(is64 ? 0x3A : 0x2E);
    const auto sectionCount = reader.u16(is64 ? 0x3C : 0x30);
    // 64 and 40 are the section header sizes of the two classes. Larger entries are accepted, and
    // the loop steps by the size the file states.
    if (!sectionTable || !entrySize || !sectionCount || *entrySize < (is64 ? 64 : 40))
        return {};

    constexpr std::uint32_t ShtNote = 7;
    // Sections may overlap; walking more note bytes than the file holds only happens in a
    // hostile file and would make the walk quadratic in its size.
    std::uint64_t noteBudget = std::uint64_t(image.size());
    for (std::uint16_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t header = *sectionTable + std::uint64_t(i) * *entrySize;
        if (!reader.contains(header, *entrySize))
            return {};
        if (reader.u32(header + 4) != ShtNote)
            continue;
        const auto offset = is64 ? reader.u64(header + 24) : std::optional<std::uint64_t>(reader.u32(header + 16));
        const auto size = is64 ? reader.u64(header + 32) : std::optional<std::uint64_t>(reader.u32(header + 20));
        if (!offset || !size || !reader.contains(*offset, *size))
            continue;
        // In a file of 1000 bytes, a first note section of 600 leaves 400, so a second one of 600
        // ends the search.
        if (*size > noteBudget)
            return {};
        noteBudget -= *size;
        std::uint64_t note = *offset;
        const std::uint64_t end = *offset + *size;
        while (note + 12 <= end) {
            // These reads are dereferenced unchecked: the loop condition keeps the 12 header bytes
            // below end, and end was checked to lie inside the file.
            const std::uint64_t nameSize = *reader.u32(note);
            const std::uint64_t descSize = *reader.u32(note + 4);
            const std::uint32_t type = *reader.u32(note + 8);
            const std::uint64_t name = note + 12;
            // Name and description are each padded to 4 bytes: a name of 5 bytes takes 8, which
            // puts the description 20 bytes after the note's start.
            const std::uint64_t desc = name + (nameSize + 3) / 4 * 4;
            const std::uint64_t next = desc + (descSize + 3) / 4 * 4;
            // A note that overruns its section ends the walk of that section, and later sections
            // are still searched.
            if (nameSize > end || descSize > end || next > end)
                break;
            if (type == VersionNote::Type && nameSize == sizeof(VersionNote::Name) && descSize >= 8
                && image.mid(qsizetype(name), qsizetype(nameSize))
                       == QByteArray(VersionNote::Name, sizeof(VersionNote::Name))) {
                return joinParts(*reader.u16(desc), *reader.u16(desc + 2), *reader.u16(desc + 4),
                                 *reader.u16(desc + 6));
            }
            note = next;
        }
    }
    return {};
}

QByteArray FileVersionText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return {};
    // Map instead of reading: game programs can be large and only a few headers are needed.
    uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return {};
    // The array refers to the mapping without copying it, so it must not outlive file. The
    // returned text has its own storage.
    const QByteArray image = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
    if (image.startsWith("MZ"))
        return PeVersionText(image);
    return ElfVersionText(image);
}
