// Where an archive's entries lie: entries whose data overlap another entry, lie in the central
// directory or share one stream are refused before a byte is written; every layout real tools
// write is still accepted.
#include "ExtractionFixture.h"
#include "RawZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

QByteArray Zeros(std::int64_t bytes)
{
    return QByteArray(qsizetype(bytes), '\0');
}

QByteArray Text(int lines, const char *word)
{
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += QByteArray(word) + ' ' + QByteArray::number(i) + '\n';
    return text;
}

// A raw deflate block that copies `bytes` (at most 65535) as they are; more blocks follow.
QByteArray StoredBlock(const QByteArray &bytes)
{
    const auto length = quint16(bytes.size());
    QByteArray block(1, '\0'); // not the last block, stored
    block += char(length & 0xff);
    block += char(length >> 8);
    block += char(~length & 0xff);
    block += char((~length >> 8) & 0xff);
    return block + bytes;
}

// The overlapping bomb of the review: `count` entries, each a local header followed by a
// deflate stream that first copies the next entry's local header (a stored block) and then
// runs into that entry's data, down to one shared stream of `kernelBytes` zeros. libzip's own
// consistency check passes it: every local header matches its central record.
struct Bomb {
    QByteArray Archive;
    std::int64_t DeclaredBytes = 0;
};

Bomb ChainedBomb(int count, std::int64_t kernelBytes)
{
    const auto size = static_cast<std::size_t>(count);
    std::vector<RawZip::Entry> entries(size);
    std::vector<QByteArray> data(size);
    RawZip::Entry &last = entries.back();
    last = RawZip::Deflated(QString::asprintf("bomb-%03d.dat", count - 1).toStdString(), Zeros(kernelBytes),
                            data.back());
    for (int i = count - 2; i >= 0; --i) {
        const RawZip::Entry &next = entries[std::size_t(i) + 1];
        const QByteArray header = RawZip::LocalHeader(next);
        RawZip::Entry &entry = entries[std::size_t(i)];
        entry.Name = QString::asprintf("bomb-%03d.dat", i).toStdString();
        entry.Method = 8;
        entry.Size = quint64(header.size()) + next.Size;
        const uLong headerCrc = crc32(0, reinterpret_cast<const Bytef *>(header.constData()), uInt(header.size()));
        entry.Crc = quint32(crc32_combine(headerCrc, next.Crc, z_off_t(next.Size)));
        // The stored block's header, then the next entry's own header and data as they lie.
        data[std::size_t(i)] = StoredBlock(header).left(5);
        entry.CompressedSize = quint64(5 + header.size()) + next.CompressedSize;
    }
    RawZip zip;
    std::vector<quint64> offsets;
    for (int i = 0; i < count; ++i)
        offsets.push_back(zip.AddLocal(entries[std::size_t(i)], data[std::size_t(i)]));
    Bomb bomb;
    for (int i = 0; i < count; ++i) {
        zip.AddCentral(entries[std::size_t(i)], offsets[std::size_t(i)]);
        bomb.DeclaredBytes += std::int64_t(entries[std::size_t(i)].Size);
    }
    bomb.Archive = zip.Finish();
    return bomb;
}

// `count` central records, all pointing at the one local header of a deflated file.
QByteArray SharedStream(int count)
{
    QByteArray stream;
    RawZip::Entry entry = RawZip::Deflated("same-000.dat", Zeros(MiB), stream);
    RawZip zip;
    zip.AddLocal(entry, stream);
    for (int i = 0; i < count; ++i) {
        entry.Name = QString::asprintf("same-%03d.dat", i).toStdString();
        zip.AddCentral(entry, 0);
    }
    return zip.Finish();
}

// "a.bin" stored, its data holding "b.txt" whole (header and data): b lies inside a.
QByteArray InsideAnotherEntry(bool zip64Offsets)
{
    const QByteArray bData = Text(50, "inner");
    RawZip::Entry b = RawZip::Stored("b.txt", bData);
    const QByteArray bBytes = RawZip::LocalHeader(b) + bData;
    const QByteArray aData = Text(20, "before") + bBytes + Text(20, "after");
    RawZip::Entry a = RawZip::Stored("a.bin", aData);
    a.Zip64Offset = b.Zip64Offset = zip64Offsets;
    RawZip zip;
    const quint64 aAt = zip.AddLocal(a, aData);
    zip.AddCentral(a, aAt);
    zip.AddCentral(b, aAt + quint64(RawZip::LocalHeader(a).size() + Text(20, "before").size()));
    return zip.Finish();
}

// "a.bin" stored, its last bytes being the first 12 of the local header of "b.txt", which follows.
QByteArray OverTheNextHeader()
{
    const QByteArray bData = Text(30, "next");
    const RawZip::Entry b = RawZip::Stored("b.txt", bData);
    const QByteArray bHeader = RawZip::LocalHeader(b);
    const QByteArray aData = Text(40, "first") + bHeader.left(12);
    const RawZip::Entry a = RawZip::Stored("a.bin", aData);
    RawZip zip;
    const quint64 aAt = zip.AddLocal(a, aData);
    zip.Append(bHeader.mid(12) + bData);
    zip.AddCentral(a, aAt);
    zip.AddCentral(b, aAt + quint64(RawZip::LocalHeader(a).size() + aData.size() - 12));
    return zip.Finish();
}

// The last entry says its data run `beyond` bytes into the central directory, in both headers.
QByteArray IntoTheCentralDirectory(quint64 beyond)
{
    RawZip zip;
    const RawZip::Entry first = RawZip::Stored("first.txt", Text(10, "first"));
    zip.AddCentral(first, zip.AddLocal(first, Text(10, "first")));
    RawZip::Entry last = RawZip::Stored("last.txt", Text(10, "last"));
    last.CompressedSize += beyond;
    const quint64 at = zip.AddLocal(last, Text(10, "last"));
    zip.AddCentral(last, at);
    return zip.Finish();
}

// A central record whose local header would lie in the central directory itself.
QByteArray OffsetInTheCentralDirectory()
{
    RawZip zip;
    const RawZip::Entry first = RawZip::Stored("first.txt", Text(10, "first"));
    const quint64 at = zip.AddLocal(first, Text(10, "first"));
    zip.AddCentral(first, at);
    zip.AddCentral(RawZip::Stored("ghost.txt", {}), zip.Size() + 4);
    return zip.Finish();
}

QByteArray DuplicateNames()
{
    RawZip zip;
    for (const char *text : {"one", "two"}) {
        const RawZip::Entry entry = RawZip::Stored("twice.txt", text);
        zip.AddCentral(entry, zip.AddLocal(entry, text));
    }
    return zip.Finish();
}

void WriteArchive(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// --- refused before a byte is written ----------------------------------------------------------

struct RefusedCase {
    const char *Label;
    std::function<QByteArray()> Build;
    ExtractionFailure Reason;
    friend void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.Label; }
};

// Whole, or with only its end arrived: a streamed extraction refuses from the central
// directory alone, before any of the entries' bytes has arrived.
class RefusedArchiveLayoutTest : public ExtractionTest, public ::testing::WithParamInterface<std::tuple<RefusedCase, Arrival>> {};

TEST_P(RefusedArchiveLayoutTest, IsRefusedWithItsReasonBeforeWriting)
{
    const RefusedCase &refused = std::get<0>(GetParam());
    HowItArrives = std::get<1>(GetParam());
    WriteArchive(Archive, refused.Build());
    // Cancelled once writing starts: a run that gets that far has already failed the test.
    const ExtractionSeen result = Extract(ExtractionMode::Install, 2, true);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_FALSE(result.Extracting);
    ASSERT_TRUE(result.Failure);
    EXPECT_TRUE(ReasonOnly(*result.Failure) == refused.Reason) << Described(result.Failure);
    EXPECT_EQ(result.Failure->Mode, ExtractionMode::Install);
    EXPECT_EQ(result.Failure->Folder, "Game");
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RefusedArchiveLayoutTest,
    ::testing::Combine(
        ::testing::Values(
            RefusedCase{"all_entries_at_one_offset", [] { return SharedStream(5); },
                        FailureOf(ExtractionFault::AllEntriesShareData, 5)},
            RefusedCase{"entry_inside_another", [] { return InsideAnotherEntry(false); },
                        RefusedEntry("a.bin", EntryRefusal::OverlapsNext, "b.txt")},
            RefusedCase{"entry_inside_another_zip64_offsets", [] { return InsideAnotherEntry(true); },
                        RefusedEntry("a.bin", EntryRefusal::OverlapsNext, "b.txt")},
            RefusedCase{"data_over_the_next_local_header", OverTheNextHeader,
                        RefusedEntry("a.bin", EntryRefusal::OverlapsNext, "b.txt")},
            RefusedCase{"data_into_the_central_directory", [] { return IntoTheCentralDirectory(1); },
                        RefusedEntry("last.txt", EntryRefusal::ReachesDirectory)},
            RefusedCase{"data_past_the_archive", [] { return IntoTheCentralDirectory(1 << 20); },
                        RefusedEntry("last.txt", EntryRefusal::ReachesDirectory)},
            RefusedCase{"header_in_the_central_directory", OffsetInTheCentralDirectory,
                        RefusedEntry("ghost.txt", EntryRefusal::ReachesDirectory)},
            RefusedCase{"duplicate_names", DuplicateNames,
                        RefusedEntry("twice.txt", EntryRefusal::NamedTwice)}),
        ::testing::Values(Arrival::Whole, Arrival::EndOnly)),
    [](const auto &info) { return std::string(std::get<0>(info.param).Label) + "_" + ArrivalName(std::get<1>(info.param)); });

class ArchiveBombTest : public ExtractionTest, public ::testing::WithParamInterface<Arrival> {};

// The review's archive: about 42 KB, 250 files of 20 MiB each sharing one stream, 5.2 GB in all,
// within a catalog bound of 8 GiB.
TEST_P(ArchiveBombTest, IsRefusedByThePlanWithinTheCatalogBound)
{
    HowItArrives = GetParam();
    const Bomb bomb = ChainedBomb(250, 20 * MiB);
    ASSERT_LT(bomb.Archive.size(), 64 * 1024);
    ASSERT_GT(bomb.DeclaredBytes, std::int64_t(5e9));
    WriteArchive(Archive, bomb.Archive);
    const ExtractionSeen result = Extract(ExtractionMode::Install, 2, true,
                                    [](ExtractionJob &job) { job.setUnpackedLimit(8 * 1024 * MiB); });
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_FALSE(result.Extracting);
    EXPECT_TRUE(result.Failure
                && ReasonOnly(*result.Failure) == RefusedEntry("bomb-000.dat", EntryRefusal::OverlapsNext, "bomb-001.dat"))
        << Described(result.Failure);
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ArchiveBombTest, ::testing::Values(Arrival::Whole, Arrival::EndOnly),
                         [](const auto &info) { return ArrivalName(info.param); });

// The same bomb of 3 entries, whose sizes are small enough to be written: what a run that
// let it through would write is what libzip reads from it.
TEST_F(ExtractionTest, TheBombIsAValidArchiveToLibzip)
{
    const Bomb bomb = ChainedBomb(3, 1000);
    WriteArchive(Archive, bomb.Archive);
    int error = 0;
    zip_t *zip = zip_open(Archive.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr) << error;
    for (zip_uint64_t i = 0; i < 3; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip, i, 0, &st), 0);
        zip_file_t *file = zip_fopen_index(zip, i, 0);
        ASSERT_NE(file, nullptr) << zip_strerror(zip);
        QByteArray content(qsizetype(st.size) + 1, '\0');
        EXPECT_EQ(zip_fread(file, content.data(), st.size + 1), zip_int64_t(st.size)) << zip_file_strerror(file);
        zip_fclose(file);
        EXPECT_TRUE(content.left(qsizetype(st.size)).endsWith(Zeros(1000))) << i;
    }
    zip_discard(zip);
}

// The local header of "a.bin" holds an extra field of 600 bytes in which "b.txt" lies whole,
// header and data; the data of "a.bin" follow it. From the central directory alone the two
// lie apart; only the local header shows that they overlap.
QByteArray HiddenInALocalExtraField()
{
    const QByteArray aData = Text(30, "outer");
    RawZip::Entry a = RawZip::Stored("a.bin", aData);
    const QByteArray bData = Text(10, "hidden");
    const RawZip::Entry b = RawZip::Stored("b.txt", bData);
    const QByteArray pad(qsizetype(a.CompressedSize), 'p');
    QByteArray field = pad + RawZip::LocalHeader(b) + bData;
    field += QByteArray(600 - 4 - field.size(), 'q');
    a.LocalExtra = RawZip::ExtraField(0x5151, field);
    RawZip zip;
    const quint64 aAt = zip.AddLocal(a, aData);
    zip.AddCentral(a, aAt);
    zip.AddCentral(b, aAt + 30 + a.Name.size() + 4 + quint64(pad.size()));
    return zip.Finish();
}

// The only entry's local header says an extra field of 600 bytes follows its name; none does,
// so its data would begin 600 bytes on, in the central directory.
QByteArray AnExtraFieldThatIsNotThere()
{
    const QByteArray data = Text(30, "only");
    RawZip::Entry entry = RawZip::Stored("a.bin", data);
    entry.LocalExtra = RawZip::ExtraField(0x5151, QByteArray(596, 'q'));
    RawZip zip;
    zip.Append(RawZip::LocalHeader(entry).left(30 + qsizetype(entry.Name.size())) + data);
    zip.AddCentral(entry, 0);
    return zip.Finish();
}

ExtractionFailure NotExtracted(std::string entry, EntryWriteFault why)
{
    ExtractionFailure failure = FailureOf(ExtractionFault::EntryNotExtracted);
    failure.Entry = std::move(entry);
    failure.Write = why;
    return failure;
}

struct HiddenCase {
    const char *Label;
    std::function<QByteArray()> Build;
    ExtractionFailure WholeReason;    // the plan's, from the local headers
    ExtractionFailure StreamedReason; // the extraction's, when the entry's local header arrives
    friend void PrintTo(const HiddenCase &c, std::ostream *os) { *os << c.Label; }
};

class HiddenArchiveOverlapTest : public ExtractionTest,
                                 public ::testing::WithParamInterface<std::tuple<HiddenCase, Arrival>> {};

TEST_P(HiddenArchiveOverlapTest, IsRefusedFromTheLocalHeaderBeforeTheEntryIsWritten)
{
    const HiddenCase &hidden = std::get<0>(GetParam());
    HowItArrives = std::get<1>(GetParam());
    WriteArchive(Archive, hidden.Build());
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
    if (HowItArrives == Arrival::Whole) {
        EXPECT_FALSE(result.Extracting);
    }
    const ExtractionFailure &reason = HowItArrives == Arrival::Whole ? hidden.WholeReason : hidden.StreamedReason;
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == reason) << Described(result.Failure);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HiddenArchiveOverlapTest,
    ::testing::Combine(
        ::testing::Values(
            HiddenCase{"entry_in_an_extra_field", HiddenInALocalExtraField,
                       RefusedEntry("a.bin", EntryRefusal::OverlapsNext, "b.txt"),
                       NotExtracted("a.bin", EntryWriteFault::DataOverNext)},
            HiddenCase{"extra_field_into_the_central_directory", AnExtraFieldThatIsNotThere,
                       RefusedEntry("a.bin", EntryRefusal::ReachesDirectory),
                       NotExtracted("a.bin", EntryWriteFault::DataInDirectory)}),
        ::testing::Values(Arrival::Whole, Arrival::Streamed)),
    [](const auto &info) { return std::string(std::get<0>(info.param).Label) + "_" + ArrivalName(std::get<1>(info.param)); });

// --- layouts that are accepted -------------------------------------------------------------------

struct AcceptedCase {
    const char *Label;
    std::function<QByteArray()> Build;
    std::vector<std::pair<QString, QByteArray>> Files;
    friend void PrintTo(const AcceptedCase &c, std::ostream *os) { *os << c.Label; }
};

QByteArray Fixture(const char *name)
{
    QFile file(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/library/fixtures/" + name + ".hex");
    return file.open(QIODevice::ReadOnly) ? QByteArray::fromHex(file.readAll()) : QByteArray();
}

// Entries back to back, empty files and folders among them: each span ends where the next
// begins, the last where the central directory begins.
QByteArray BackToBack()
{
    RawZip zip;
    for (const auto &[name, data] : {std::pair{"empty.txt", QByteArray()}, std::pair{"dir/", QByteArray()},
                                     std::pair{"dir/one.txt", Text(5, "one")}, std::pair{"dir/empty2", QByteArray()},
                                     std::pair{"two.txt", Text(5, "two")}}) {
        const RawZip::Entry entry = RawZip::Stored(name, data);
        zip.AddCentral(entry, zip.AddLocal(entry, data));
    }
    return zip.Finish(false, "an archive comment");
}

// Deflated entries whose sizes follow their data in data descriptors (local sizes zero).
QByteArray WithDataDescriptors()
{
    RawZip zip;
    for (const auto &[name, data] : {std::pair{"a.txt", Text(300, "alpha")}, std::pair{"b.txt", Text(200, "beta")}}) {
        QByteArray compressed;
        RawZip::Entry entry = RawZip::Deflated(name, data, compressed);
        entry.Flags = 0x0008;
        RawZip::Entry local = entry;
        local.Crc = 0;
        local.CompressedSize = local.Size = 0;
        const quint64 at = zip.AddLocal(local, compressed);
        zip.Append(RawZip::DataDescriptor(entry));
        zip.AddCentral(entry, at);
    }
    return zip.Finish();
}

// Local extra fields longer than the central ones (timestamps and owners, as zip writes them).
QByteArray LongerLocalExtras()
{
    RawZip zip;
    for (const auto &[name, data] : {std::pair{"a.txt", Text(40, "alpha")}, std::pair{"b.txt", Text(40, "beta")}}) {
        RawZip::Entry entry = RawZip::Stored(name, data);
        entry.LocalExtra = RawZip::ExtraField(0x5455, QByteArray(9, '\1')) + RawZip::ExtraField(0x7875, QByteArray(11, '\1'));
        entry.CentralExtra = RawZip::ExtraField(0x5455, QByteArray(5, '\1'));
        zip.AddCentral(entry, zip.AddLocal(entry, data));
    }
    return zip.Finish();
}

// Sizes and offsets in zip64 extra fields, a zip64 end record.
QByteArray Zip64Everything()
{
    RawZip zip;
    for (const auto &[name, data] : {std::pair{"a.txt", Text(40, "alpha")}, std::pair{"b.txt", Text(400, "beta")}}) {
        QByteArray compressed;
        RawZip::Entry entry = RawZip::Deflated(name, data, compressed);
        entry.Zip64 = entry.Zip64Offset = true;
        zip.AddCentral(entry, zip.AddLocal(entry, compressed));
    }
    return zip.Finish(true);
}

const QByteArray ToolsGame("#!/bin/sh\necho game\n");
QByteArray ToolsLevel()
{
    QByteArray text;
    for (int i = 1; i <= 200; ++i)
        text += "level line " + QByteArray::number(i) + " of the map\n";
    return text;
}

class AcceptedArchiveLayoutTest : public ExtractionTest,
                           public ::testing::WithParamInterface<std::tuple<AcceptedCase, Arrival>> {};

TEST_P(AcceptedArchiveLayoutTest, IsExtracted)
{
    const AcceptedCase &accepted = std::get<0>(GetParam());
    HowItArrives = std::get<1>(GetParam());
    const QByteArray archive = accepted.Build();
    ASSERT_FALSE(archive.isEmpty());
    WriteArchive(Archive, archive);
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    ASSERT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
    for (const auto &[name, data] : accepted.Files)
        EXPECT_EQ(Read(name), data) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AcceptedArchiveLayoutTest,
    ::testing::Combine(
        ::testing::Values(
            AcceptedCase{"back_to_back", BackToBack,
                         {{"empty.txt", ""}, {"dir/one.txt", Text(5, "one")}, {"dir/empty2", ""}, {"two.txt", Text(5, "two")}}},
            AcceptedCase{"data_descriptors", WithDataDescriptors, {{"a.txt", Text(300, "alpha")}, {"b.txt", Text(200, "beta")}}},
            AcceptedCase{"longer_local_extras", LongerLocalExtras, {{"a.txt", Text(40, "alpha")}, {"b.txt", Text(40, "beta")}}},
            AcceptedCase{"zip64", Zip64Everything, {{"a.txt", Text(40, "alpha")}, {"b.txt", Text(400, "beta")}}},
            AcceptedCase{"made_by_zip", [] { return Fixture("made-by-zip.zip"); },
                         {{"Game.exe", ToolsGame}, {"data/level.txt", ToolsLevel()}, {"data/empty.dat", ""}}},
            AcceptedCase{"made_by_python_zipfile_streaming", [] { return Fixture("made-by-python-zipfile-streaming.zip"); },
                         {{"Game.exe", ToolsGame},
                          {"data/level.txt", ToolsLevel()},
                          {"data/empty.dat", ""},
                          {"notes/readme.txt", QByteArray("stored text\n").repeated(20)}}}),
        ::testing::Values(Arrival::Whole, Arrival::Streamed)),
    [](const auto &info) { return std::string(std::get<0>(info.param).Label) + "_" + ArrivalName(std::get<1>(info.param)); });

} // namespace
