// Program file versions: small generated PE and ELF files, good and broken, and our own build.
#include "platform/FileVersion.h"
#include "support/TempWorkDir.h"

#include "BuildConfig.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class Bytes {
public:
    explicit Bytes(qsizetype size) : m_data(size, '\0') {}
    void u16(qsizetype at, quint16 v, bool big = false) { put(at, v, big); }
    void u32(qsizetype at, quint32 v, bool big = false) { put(at, v, big); }
    void u64(qsizetype at, quint64 v, bool big = false) { put(at, v, big); }
    void text(qsizetype at, const QByteArray &t) { m_data.replace(at, t.size(), t); }
    QByteArray data() const { return m_data; }

private:
    template <typename T>
    void put(qsizetype at, T v, bool big)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_data[at + qsizetype(i)] = char((v >> (8 * (big ? sizeof(T) - 1 - i : i))) & 0xFF);
    }
    QByteArray m_data;
};

struct PeOptions {
    bool plus = false;
    quint32 fileVersionMS = (10u << 16) | 2u;
    quint32 fileVersionLS = (3u << 16) | 4u;
    quint32 signature = 0xFEEF04BDu;
    quint16 valueLength = 52;
    quint32 resourceType = 16; // RT_VERSION
    quint32 resourceRva = 0x1000;
};

// A minimal PE image: one ".rsrc" section holding the three-level resource directory and a
// VS_VERSIONINFO block.
QByteArray makePe(const PeOptions &o = {})
{
    Bytes b(0x200 + 0x100);
    b.text(0, "MZ");
    b.u32(0x3C, 0x40);
    b.text(0x40, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    const quint16 optionalSize = o.plus ? 240 : 224;
    b.u16(coff, o.plus ? 0x8664 : 0x14C);
    b.u16(coff + 2, 1);
    b.u16(coff + 16, optionalSize);
    const qsizetype opt = coff + 20;
    b.u16(opt, o.plus ? 0x20B : 0x10B);
    b.u32(opt + (o.plus ? 108 : 92), 16);
    const qsizetype dirs = opt + (o.plus ? 112 : 96);
    b.u32(dirs + 16, o.resourceRva);
    b.u32(dirs + 20, 0x100);
    const qsizetype section = opt + optionalSize;
    b.text(section, ".rsrc");
    b.u32(section + 8, 0x100);
    b.u32(section + 12, 0x1000);
    b.u32(section + 16, 0x100);
    b.u32(section + 20, 0x200);

    const qsizetype rsrc = 0x200;
    b.u16(rsrc + 14, 1);
    b.u32(rsrc + 16, o.resourceType);
    b.u32(rsrc + 20, 0x80000000u | 0x18);
    b.u16(rsrc + 0x18 + 14, 1);
    b.u32(rsrc + 0x18 + 16, 1);
    b.u32(rsrc + 0x18 + 20, 0x80000000u | 0x30);
    b.u16(rsrc + 0x30 + 14, 1);
    b.u32(rsrc + 0x30 + 16, 1033);
    b.u32(rsrc + 0x30 + 20, 0x48);
    b.u32(rsrc + 0x48, 0x1000 + 0x58);
    b.u32(rsrc + 0x48 + 4, 92);

    const qsizetype info = rsrc + 0x58;
    b.u16(info, 92);
    b.u16(info + 2, o.valueLength);
    QByteArray key;
    for (char c : QByteArray("VS_VERSION_INFO"))
        key += QByteArray(1, c) + QByteArray(1, '\0');
    b.text(info + 6, key); // its NUL follows; padding brings the value to offset 40
    b.u32(info + 40, o.signature);
    b.u32(info + 44, 0x10000);
    b.u32(info + 48, o.fileVersionMS);
    b.u32(info + 52, o.fileVersionLS);
    return b.data();
}

struct ElfOptions {
    bool is64 = true;
    bool bigEndian = false;
    quint32 type = 0x51560001u;
    QByteArray name = QByteArray("Quorvel\0", 8);
    quint32 descSize = 8;
};

// A minimal ELF file: a null section and one SHT_NOTE section with our version note.
QByteArray makeElf(const ElfOptions &o = {})
{
    const bool big = o.bigEndian;
    const qsizetype header = o.is64 ? 64 : 52;
    const qsizetype note = header;
    const qsizetype noteSize = 12 + 8 + 8;
    const qsizetype table = note + noteSize;
    const qsizetype entry = o.is64 ? 64 : 40;
    Bytes b(table + 2 * entry);
    b.text(0, "\x7f" "ELF");
    b.text(4, QByteArray(1, o.is64 ? 2 : 1) + QByteArray(1, big ? 2 : 1) + QByteArray(1, 1));
    if (o.is64) {
        b.u64(0x28, quint64(table), big);
        b.u16(0x3A, quint16(entry), big);
        b.u16(0x3C, 2, big);
    } else {
        b.u32(0x20, quint32(table), big);
        b.u16(0x2E, quint16(entry), big);
        b.u16(0x30, 2, big);
    }
    b.u32(note, 8, big);
    b.u32(note + 4, o.descSize, big);
    b.u32(note + 8, o.type, big);
    b.text(note + 12, o.name);
    const quint16 parts[4] = {10, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        b.u16(note + 20 + 2 * i, parts[i], big);
    const qsizetype s = table + entry;
    b.u32(s + 4, 7, big); // SHT_NOTE
    if (o.is64) {
        b.u64(s + 24, quint64(note), big);
        b.u64(s + 32, quint64(noteSize), big);
    } else {
        b.u32(s + 16, quint32(note), big);
        b.u32(s + 20, quint32(noteSize), big);
    }
    return b.data();
}

// A 64-bit little-endian ELF file: `emptyNotes` notes without name or description, then our
// version note; `repeats` SHT_NOTE sections all cover the empty notes (overlapping when more
// than one), and a last section covers the version note.
QByteArray makeElfWithRepeatedNotes(int emptyNotes, int repeats)
{
    const qsizetype block = 64;
    const qsizetype blockSize = qsizetype(emptyNotes) * 12;
    const qsizetype note = block + blockSize;
    const qsizetype table = note + 28;
    const int sections = repeats + 2; // the null section first
    Bytes b(table + qsizetype(sections) * 64);
    b.text(0, QByteArray("\x7f" "ELF\x02\x01\x01", 7));
    b.u64(0x28, quint64(table));
    b.u16(0x3A, 64);
    b.u16(0x3C, quint16(sections));
    b.u32(note, 8);
    b.u32(note + 4, 8);
    b.u32(note + 8, 0x51560001u);
    b.text(note + 12, QByteArray("Quorvel\0", 8));
    for (int i = 0; i < 4; ++i)
        b.u16(note + 20 + 2 * i, quint16(i + 1));
    for (int s = 1; s < sections; ++s) {
        const qsizetype header = table + qsizetype(s) * 64;
        const bool last = s == sections - 1;
        b.u32(header + 4, 7); // SHT_NOTE
        b.u64(header + 24, quint64(last ? note : block));
        b.u64(header + 32, quint64(last ? 28 : blockSize));
    }
    return b.data();
}

} // namespace

TEST(FileVersion, ReadsGoodPeFiles)
{
    EXPECT_EQ(PeVersionText(makePe()), "10.2.3.4");
    PeOptions plus;
    plus.plus = true;
    EXPECT_EQ(PeVersionText(makePe(plus)), "10.2.3.4");
    PeOptions wide;
    wide.fileVersionMS = 0xFFFF0000u;
    wide.fileVersionLS = 0x00070FFFu;
    EXPECT_EQ(PeVersionText(makePe(wide)), "65535.0.7.4095");
}

TEST(FileVersion, BrokenPeFilesGiveEmptyText)
{
    PeOptions badSignature;
    badSignature.signature = 0xFEEF04BC;
    PeOptions noValue;
    noValue.valueLength = 0;
    PeOptions noVersionResource;
    noVersionResource.resourceType = 6;
    PeOptions unmappedResources;
    unmappedResources.resourceRva = 0x9000;
    for (const PeOptions &o : {badSignature, noValue, noVersionResource, unmappedResources})
        EXPECT_EQ(PeVersionText(makePe(o)), QByteArray());

    QByteArray farHeader = makePe();
    qToLittleEndian<quint32>(0xFFFFFFF0u, farHeader.data() + 0x3C);
    EXPECT_EQ(PeVersionText(farHeader), QByteArray());

    QByteArray manySections = makePe();
    qToLittleEndian<quint16>(0xFFFF, manySections.data() + 0x46);
    EXPECT_EQ(PeVersionText(manySections), "10.2.3.4"); // the first section already maps it

    QByteArray selfLoop = makePe();
    qToLittleEndian<quint32>(0x80000000u, selfLoop.data() + 0x200 + 20); // type entry -> root
    EXPECT_EQ(PeVersionText(selfLoop), QByteArray());

    // Cut anywhere before the version numbers: never a read past the end, always empty.
    const QByteArray good = makePe();
    for (qsizetype size = 0; size < 0x200 + 0x58 + 56; ++size)
        ASSERT_EQ(PeVersionText(good.left(size)), QByteArray()) << size;
}

TEST(FileVersion, ReadsOurElfNoteInEveryClassAndByteOrder)
{
    for (bool is64 : {true, false}) {
        for (bool big : {false, true}) {
            ElfOptions o;
            o.is64 = is64;
            o.bigEndian = big;
            EXPECT_EQ(ElfVersionText(makeElf(o)), "10.2.3.4") << is64 << big;
        }
    }
}

TEST(FileVersion, BrokenElfFilesGiveEmptyText)
{
    ElfOptions otherType;
    otherType.type = 1;
    ElfOptions otherName;
    otherName.name = QByteArray("Qorvel\0\0", 8);
    ElfOptions hugeDesc;
    hugeDesc.descSize = 0xFFFFFFF0u;
    for (const ElfOptions &o : {otherType, otherName, hugeDesc})
        EXPECT_EQ(ElfVersionText(makeElf(o)), QByteArray());

    const QByteArray good = makeElf();
    for (qsizetype size = 0; size < good.size(); ++size)
        ASSERT_EQ(ElfVersionText(good.left(size)), QByteArray()) << size;

    QByteArray farTable = good;
    qToLittleEndian<quint64>(0xFFFFFFFFFFFFFF00ull, farTable.data() + 0x28);
    EXPECT_EQ(ElfVersionText(farTable), QByteArray());
}

// Sections that cover the same notes again and again would make the walk quadratic in the
// file (seconds on the UI thread): the reader visits no more note bytes than the file holds.
TEST(FileVersion, ElfNotesAreVisitedAtMostTheFileSizeInBytes)
{
    EXPECT_EQ(ElfVersionText(makeElfWithRepeatedNotes(1000, 1)), "1.2.3.4");
    EXPECT_EQ(ElfVersionText(makeElfWithRepeatedNotes(0, 500)), "1.2.3.4"); // empty sections cost nothing
    // 200 sections of 12,000 bytes each in a file of 25 KB: the walk stops at the file's size.
    EXPECT_EQ(ElfVersionText(makeElfWithRepeatedNotes(1000, 200)), QByteArray());
    // The shape of the reported file (65,535 sections over one block): ends, without the version.
    EXPECT_EQ(ElfVersionText(makeElfWithRepeatedNotes(5000, 65533)), QByteArray());
}

TEST(FileVersion, FilesOnDisk)
{
    TempWorkDir dir;
    auto write = [](const QString &name, const QByteArray &bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("game.exe", makePe());
    write("game.elf", makeElf());
    write("notes.txt", "MZ but not a program at all");
    write("tiny", "MZ");
    EXPECT_EQ(FileVersionText("game.exe"), "10.2.3.4");
    EXPECT_EQ(FileVersionText("game.elf"), "10.2.3.4");
    EXPECT_EQ(FileVersionText("notes.txt"), QByteArray());
    EXPECT_EQ(FileVersionText("tiny"), QByteArray());
    EXPECT_EQ(FileVersionText("missing.exe"), QByteArray());
    EXPECT_EQ(FileVersionText("."), QByteArray());

    // The launcher carries its own version, from the project version.
    EXPECT_EQ(FileVersionText(qEnvironmentVariable("QUORVEL_BIN_DIR") + "/Quorvel"),
              QByteArray(BuildConfig::ProjectVersion));
}
