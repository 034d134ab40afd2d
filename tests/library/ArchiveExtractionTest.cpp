// ExtractionJob on real archives: what it writes, what it refuses, how its bar moves.
#include "ExtractionFixture.h"
#include "ZipFixture.h"
#include "library/EntryExtractor.h"
#include "library/ExtractionJob.h"
#include "library/ExtractionWorkers.h"
#include "library/GrowingArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zip.h>
#include <csignal>
#include <functional>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Other tests lean on these names and sizes: the clash cases reuse Game.exe and lib/libgame.so,
// the old game has no lib folder, and the 300000 bytes of Game.exe exceed the 64 KiB file limit of
// the full disk test.
std::vector<ZipEntrySpec> GoodEntries()
{
    return {
        {"Game.exe", ZipFixture::Text(300000, 'e'), S_IFREG | 0755},
        {"lib/", {}, S_IFDIR | 0755},
        {"lib/libgame.so", ZipFixture::Text(120000, 'l'), S_IFREG | 0755},
    };
}

// --- entries refused before anything is written -----------------------------------------

const unsigned Rw = S_IFREG | 0644;

struct HostileCase {
    const char *Label;
    ZipEntrySpec Entry;
    EntryRefusal Refusal;
    EntryNameFault Name = EntryNameFault::EmptyOrTooLong; // with BadName
    const char *Refused = nullptr; // the entry refused, when not this one
    friend void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.Label; }
};

// Whole, or with only its end arrived: a streamed extraction refuses from the central
// directory alone, before a byte of the entries has arrived.
class HostileArchiveTest : public ExtractionTest,
                           public ::testing::WithParamInterface<std::tuple<HostileCase, Arrival>> {};

TEST_P(HostileArchiveTest, IsRefusedAndLeavesNothing)
{
    const HostileCase &hostile = std::get<0>(GetParam());
    HowItArrives = std::get<1>(GetParam());
    std::vector<ZipEntrySpec> entries = GoodEntries();
    entries.insert(entries.begin() + 1, hostile.Entry);
    entries.push_back({"zz-last.txt", "last", {}});
    // Stored: the entries' data lies well before the end that arrives first.
    entries.insert(entries.begin(), {"pad.bin", ZipFixture::Text(256 * 1024, 'p'), Rw, true});
    ZipFixture::Write(Archive, entries);
    ASSERT_GT(QFileInfo(Archive).size(), GrowingArchive::EndSearchBytes + 128 * 1024);

    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_EQ(result.FinishedSignals, 1);
    ExtractionFailure expected = RefusedEntry(hostile.Refused ? hostile.Refused : hostile.Entry.Name, hostile.Refusal);
    expected.Name = hostile.Name;
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == expected) << Described(result.Failure);
    ASSERT_TRUE(result.Failure);
    EXPECT_EQ(result.Failure->Mode, ExtractionMode::Install);
    EXPECT_EQ(result.Failure->Folder, "Game");
    EXPECT_TRUE(result.Message.isEmpty()) << Described(result.Failure);
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Root.filePath("evil")));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileArchiveTest,
    ::testing::Combine(::testing::Values(
        HostileCase{"parent", {"../evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::BadComponent},
        HostileCase{"deep_parent", {"lib/../../evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::BadComponent},
        HostileCase{"parent_folder", {"../", {}, {}}, EntryRefusal::BadName, EntryNameFault::BadComponent},
        HostileCase{"dot", {"./evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::BadComponent},
        HostileCase{"empty_component", {"lib//evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::BadComponent},
        HostileCase{"absolute", {"/tmp/evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::Absolute},
        HostileCase{"backslash", {"..\\evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::Backslash},
        HostileCase{"drive", {"C:evil", "x", Rw}, EntryRefusal::BadName, EntryNameFault::Colon},
        HostileCase{"control", {"ev\x01il", "x", Rw}, EntryRefusal::BadName, EntryNameFault::ControlCharacter},
        HostileCase{"newline", {"evil\n.txt", "x", Rw}, EntryRefusal::BadName, EntryNameFault::ControlCharacter},
        HostileCase{"delete", {"evil\x7f", "x", Rw}, EntryRefusal::BadName, EntryNameFault::ControlCharacter},
        HostileCase{"too_long", {std::string(4097, 'a'), "x", Rw}, EntryRefusal::BadName, EntryNameFault::EmptyOrTooLong},
        HostileCase{"symlink", {"evil", "/etc/passwd", S_IFLNK | 0777}, EntryRefusal::SymbolicLink},
        HostileCase{"symlink_folder", {"lib2", "..", S_IFLNK | 0777}, EntryRefusal::SymbolicLink},
        HostileCase{"char_device", {"evil", {}, S_IFCHR | 0666}, EntryRefusal::Device},
        HostileCase{"block_device", {"evil", {}, S_IFBLK | 0666}, EntryRefusal::Device},
        HostileCase{"fifo", {"evil", {}, S_IFIFO | 0644}, EntryRefusal::Fifo},
        HostileCase{"socket", {"evil", {}, S_IFSOCK | 0644}, EntryRefusal::NotRegular},
        HostileCase{"folder_mode_on_file", {"evil", "x", S_IFDIR | 0755}, EntryRefusal::FolderWithoutSlash},
        HostileCase{"file_folder_clash", {"Game.exe/x", "x", Rw}, EntryRefusal::FileAndFolder, {}, "Game.exe"},
        HostileCase{"folder_file_clash", {"lib/libgame.so/", {}, S_IFDIR | 0755}, EntryRefusal::FileAndFolder, {},
                    "lib/libgame.so"}),
                       ::testing::Values(Arrival::Whole, Arrival::EndOnly)),
    [](const auto &info) { return std::string(std::get<0>(info.param).Label) + "_" + ArrivalName(std::get<1>(info.param)); });

TEST_F(ExtractionTest, NamesAcceptedByTheCheckStillStayInside)
{
    // Names that look odd but are plain relative names.
    ZipFixture::Write(Archive, {{"..evil", "a", Rw}, {"a..b/c", "b", Rw}, {"dir.d/", {}, {}}, {"spaced name.txt", "c", Rw}});
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    ASSERT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
    EXPECT_EQ(Read("..evil"), "a");
    EXPECT_EQ(Read("a..b/c"), "b");
    EXPECT_TRUE(QFileInfo(GameFolder + "/dir.d").isDir());
}

// --- archives damaged in other ways --------------------------------------------------------

TEST_F(ExtractionTest, DuplicateNamesAreRefused)
{
    ZipFixture::Write(Archive, {{"dupA.txt", "one", Rw}, {"dupB.txt", "two", Rw}});
    ZipFixture::Replace(Archive, "dupB.txt", "dupA.txt");
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed); // before libzip's own check, which says "File already exists"
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == RefusedEntry("dupA.txt", EntryRefusal::NamedTwice))
        << Described(result.Failure);
    EXPECT_TRUE(GamesContent().isEmpty());
}

TEST_F(ExtractionTest, AFileAndAFolderOfTheSameNameAreRefused)
{
    ZipFixture::Write(Archive, {{"data", "file", Rw}, {"datA/", {}, S_IFDIR | 0755}});
    ZipFixture::Replace(Archive, "datA/", "data/");
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == RefusedEntry("data/", EntryRefusal::FileAndFolder))
        << Described(result.Failure);
    EXPECT_TRUE(GamesContent().isEmpty());
}

struct DamageCase {
    const char *Label;
    std::function<void(const QString &)> Damage;
    ExtractionFault Fault;
    // EntryNotExtracted: the entry, and why when only one reading of the damage is right
    // (libzip may find a damage before our checks do).
    const char *Entry = "";
    std::optional<EntryWriteFault> Write = std::nullopt;
    std::int64_t Number = 0;
    std::int64_t Limit = 0;
    friend void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.Label; }
};

// Whole, or while it downloads: a damage found in an entry, even the last, installs nothing.
class DamagedArchiveTest : public ExtractionTest,
                           public ::testing::WithParamInterface<std::tuple<DamageCase, Arrival>> {};

// The victims: a stored entry, a deflated one inflated whole, a deflated one beyond that
// bound, which is inflated in steps, and one of another method, which streams through libzip.
QByteArray StoredVictim() { return ZipFixture::Text(200000, 'v'); }
QByteArray InflatedVictim() { return ZipFixture::Text(150000, 'i'); }
const int StreamedVictimBytes = int(EntryExtractor::WholeEntryBytes) + 4096;
QByteArray OtherMethodVictim() { return ZipFixture::Text(120000, 'o'); }

// A CRC-32 that is not the one of `data`.
quint32 WrongCrc(const QByteArray &data)
{
    // Flipping the lowest bit gives a value that differs from the right one for whatever data is
    // passed.
    return libdeflate_crc32(0, data.constData(), std::size_t(data.size())) ^ 1;
}

TEST_P(DamagedArchiveTest, FailsWithoutTouchingTheOldGame)
{
    MakeOldGame();
    std::vector<ZipEntrySpec> entries = GoodEntries();
    entries.push_back({"data.txt", "new data", Rw});
    entries.push_back({"victim.bin", StoredVictim(), Rw, true});
    entries.push_back({"inflated.txt", InflatedVictim(), Rw});
    entries.push_back({"streamed.pak", ZipFixture::Text(StreamedVictimBytes, 's'), Rw});
    entries.push_back({"packed.bz2", OtherMethodVictim(), Rw, false, ZIP_CM_BZIP2});
    entries.push_back({"zz-after.txt", "after", Rw});
    ZipFixture::Write(Archive, entries);
    const DamageCase &damage = std::get<0>(GetParam());
    HowItArrives = std::get<1>(GetParam());
    damage.Damage(Archive);

    const ExtractionSeen result = Extract(ExtractionMode::Update);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_EQ(result.FinishedSignals, 1);
    ASSERT_TRUE(result.Failure);
    EXPECT_EQ(result.Failure->Fault, damage.Fault) << Described(result.Failure);
    EXPECT_EQ(result.Failure->Entry, damage.Entry) << Described(result.Failure);
    if (damage.Write) {
        EXPECT_EQ(result.Failure->Write, *damage.Write) << Described(result.Failure);
        EXPECT_EQ(result.Failure->Number, damage.Number) << Described(result.Failure);
        EXPECT_EQ(result.Failure->Limit, damage.Limit) << Described(result.Failure);
    }
    EXPECT_EQ(result.Failure->Mode, ExtractionMode::Update);
    EXPECT_EQ(result.Failure->Folder, "Game");
    // The old game is whole and playable, and no staging folder is left.
    EXPECT_EQ(GamesContent(), QStringList{"Game"});
    EXPECT_EQ(Read("Game.exe"), "old program");
    EXPECT_EQ(Read("data.txt"), "old data");
    EXPECT_EQ(Read("keep.txt"), "kept");
    EXPECT_FALSE(QFileInfo::exists(GameFolder + "/lib"));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, DamagedArchiveTest,
    ::testing::Combine(::testing::Values(
        DamageCase{"size_lie_smaller",
                   [](const QString &path) { ZipFixture::SetDeclaredSize(path, "victim.bin", 1000); },
                   ExtractionFault::EntryNotExtracted, "victim.bin", EntryWriteFault::HoldsMore, 0, 1000},
        DamageCase{"size_lie_larger",
                   [](const QString &path) { ZipFixture::SetDeclaredSize(path, "victim.bin", 300000); },
                   ExtractionFault::EntryNotExtracted, "victim.bin"}, // libzip finds the data short first
        DamageCase{"crc",
                   [](const QString &path) {
                       // One byte of the stored entry's data changes.
                       const QByteArray text = StoredVictim().mid(100000, 24);
                       QByteArray changed = text;
                       changed[5] = char(changed[5] ^ 0x20);
                       ZipFixture::Replace(path, text, changed);
                   },
                   ExtractionFault::EntryNotExtracted, "victim.bin", EntryWriteFault::CrcMismatch},
        DamageCase{"inflated_size_lie_smaller",
                   [](const QString &path) { ZipFixture::SetDeclaredSize(path, "inflated.txt", 1000); },
                   ExtractionFault::EntryNotExtracted, "inflated.txt", EntryWriteFault::HoldsMore, 0, 1000},
        DamageCase{"inflated_size_lie_larger",
                   [](const QString &path) { ZipFixture::SetDeclaredSize(path, "inflated.txt", 150001); },
                   ExtractionFault::EntryNotExtracted, "inflated.txt", EntryWriteFault::EndsEarly, 150000, 150001},
        DamageCase{"inflated_crc",
                   [](const QString &path) { ZipFixture::SetCrc(path, "inflated.txt", WrongCrc(InflatedVictim())); },
                   ExtractionFault::EntryNotExtracted, "inflated.txt", EntryWriteFault::CrcMismatch},
        DamageCase{"streamed_size_lie_smaller",
                   [](const QString &path) {
                       ZipFixture::SetDeclaredSize(path, "streamed.pak", quint32(StreamedVictimBytes - 1));
                   },
                   ExtractionFault::EntryNotExtracted, "streamed.pak", EntryWriteFault::HoldsMore, 0, StreamedVictimBytes - 1},
        DamageCase{"streamed_crc",
                   [](const QString &path) {
                       ZipFixture::SetCrc(path, "streamed.pak", WrongCrc(ZipFixture::Text(StreamedVictimBytes, 's')));
                   },
                   ExtractionFault::EntryNotExtracted, "streamed.pak", EntryWriteFault::CrcMismatch},
        DamageCase{"streamed_data",
                   [](const QString &path) {
                       // A run of the deflate data in the middle of the entry becomes other bytes.
                       QFile file(path);
                       ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                       const QByteArray bytes = file.readAll();
                       const qsizetype at = bytes.indexOf("streamed.pak") + 12 + StreamedVictimBytes / 2000;
                       file.seek(at);
                       file.write(QByteArray(64, '\xff'));
                   },
                   ExtractionFault::EntryNotExtracted, "streamed.pak"},
        DamageCase{"other_method_crc",
                   [](const QString &path) { ZipFixture::SetCrc(path, "packed.bz2", WrongCrc(OtherMethodVictim())); },
                   ExtractionFault::EntryNotExtracted, "packed.bz2", EntryWriteFault::Library},
        DamageCase{"truncated",
                   [](const QString &path) { ZipFixture::Truncate(path, QFileInfo(path).size() * 6 / 10); },
                   ExtractionFault::ArchiveDamaged},
        DamageCase{"not_an_archive",
                   [](const QString &path) {
                       QFile file(path);
                       ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                       file.write("<html>404 Not Found</html>");
                   },
                   ExtractionFault::ArchiveDamaged}),
                       ::testing::Values(Arrival::Whole, Arrival::Streamed)),
    [](const auto &info) { return std::string(std::get<0>(info.param).Label) + "_" + ArrivalName(std::get<1>(info.param)); });

// A full disk: the process may write no file beyond 64 KiB while the archive is extracted, so
// the first large entry's write fails as it would on a full file system.
TEST_F(ExtractionTest, AWriteTheDiskRefusesFailsWithoutTouchingTheOldGame)
{
    MakeOldGame();
    ZipFixture::Write(Archive, GoodEntries());
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN); // the write returns EFBIG instead
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ExtractionSeen result = Extract(ExtractionMode::Update);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_EQ(result.FinishedSignals, 1);
    ASSERT_TRUE(result.Failure);
    EXPECT_EQ(result.Failure->Fault, ExtractionFault::EntryNotExtracted) << Described(result.Failure);
    EXPECT_EQ(result.Failure->Write, EntryWriteFault::System) << Described(result.Failure);
    EXPECT_EQ(result.Failure->OsError, EFBIG) << Described(result.Failure);
    EXPECT_EQ(result.Failure->Mode, ExtractionMode::Update);
    EXPECT_EQ(GamesContent(), QStringList{"Game"});
    EXPECT_EQ(Read("Game.exe"), "old program");
    EXPECT_FALSE(QFileInfo::exists(GameFolder + "/lib"));
}

// The planned total is checked against the game's bound and the free space before the
// staging folder is made.
TEST_F(ExtractionTest, PlannedTotalBeyondTheBoundOrTheFreeSpaceIsRefusedBeforeWriting)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    constexpr std::int64_t Spare = 100 * MiB;
    ZipFixture::Write(Archive, {{"big.dat", QByteArray(3 * MiB, 'z'), S_IFREG | 0644},
                                {"small.dat", QByteArray(1000, 'y'), S_IFREG | 0644}});
    const std::int64_t total = 3 * MiB + 1000;
    struct Case {
        const char *label;
        std::int64_t limit;
        std::int64_t free; // -2: no query
        std::optional<ExtractionFailure> reason; // none: succeeds
    } const cases[] = {
        {"beyond the bound", 3 * MiB, -2, FailureOf(ExtractionFault::UnpacksTooLarge, total, 3 * MiB)},
        {"one byte beyond the bound", total - 1, -2, FailureOf(ExtractionFault::UnpacksTooLarge, total, total - 1)},
        {"exactly the bound", total, -2, std::nullopt},
        {"too little free space", -1, total + Spare, FailureOf(ExtractionFault::NoRoom, total)},
        {"free space unknown", -1, -1, FailureOf(ExtractionFault::NoRoom, total)},
        {"room to spare", total, total + Spare + 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(Games).removeRecursively();
        const ExtractionSeen result = Extract(ExtractionMode::Install, 2, false, [&](ExtractionJob &job) {
            job.setUnpackedLimit(c.limit);
            if (c.free != -2)
                job.setFreeBytesQuery([free = c.free] { return free; });
        });
        EXPECT_EQ(result.FinishedSignals, 1);
        if (!c.reason) {
            EXPECT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
            EXPECT_EQ(Read("big.dat").size(), 3 * MiB);
            continue;
        }
        EXPECT_EQ(result.End, ExtractionState::Failed);
        EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == *c.reason) << Described(result.Failure);
        EXPECT_EQ(GamesContent(), QStringList()); // no game folder, no staging folder
    }
}

TEST_F(ExtractionTest, EntrySizesWhoseSumOverflowsAreRefused)
{
    // Each entry alone fits in 63 bits; the two together do not.
    ZipFixture::WriteZip64Declaring(Archive, {"a.dat", "b.dat"}, quint64(1) << 62);
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == RefusedEntry("b.dat", EntryRefusal::SizesBeyondAnyDisk))
        << Described(result.Failure);
    EXPECT_EQ(GamesContent(), QStringList());

    // One such entry alone is planned, then refused by the game's bound.
    ZipFixture::WriteZip64Declaring(Archive, {"a.dat"}, quint64(1) << 62);
    const ExtractionSeen bounded = Extract(ExtractionMode::Install, 2, false,
                                     [](ExtractionJob &job) { job.setUnpackedLimit(std::int64_t(1) << 30); });
    EXPECT_EQ(bounded.End, ExtractionState::Failed);
    EXPECT_TRUE(bounded.Failure
                && ReasonOnly(*bounded.Failure)
                       == FailureOf(ExtractionFault::UnpacksTooLarge, std::int64_t(1) << 62, std::int64_t(1) << 30))
        << Described(bounded.Failure);
    EXPECT_EQ(GamesContent(), QStringList());
}

TEST_F(ExtractionTest, StagingFoldersLeftByAnInterruptedRunAreCleared)
{
    // Imitates what a killed run leaves: a hidden folder named after the game with a random
    // ending, holding a half-written file. The next run must recognize it by the game's part of
    // the name, whatever the ending.
    ASSERT_TRUE(QDir().mkpath(Games + "/.Game.staging-Ab12Cd/lib"));
    QFile leftover(Games + "/.Game.staging-Ab12Cd/lib/half.so");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half");
    leftover.close();
    ASSERT_TRUE(QDir().mkpath(Games + "/.Other.staging-Ab12Cd")); // another game's: not ours to clear
    ZipFixture::Write(Archive, GoodEntries());
    EXPECT_EQ(Extract(ExtractionMode::Install).End, ExtractionState::Succeeded);
    EXPECT_EQ(GamesContent(), QStringList({".Other.staging-Ab12Cd", "Game"}));
}

// --- what a good archive gives ---------------------------------------------------------------

// With one, two and four workers, whole and while it downloads. With four, the entry between
// the bounds of whole inflation for four and for two workers streams; with two it does not.
class GoodArchiveTest : public ExtractionTest, public ::testing::WithParamInterface<std::tuple<int, Arrival>> {};
const int BetweenTheBoundsBytes = int(EntryExtractor::WholeEntryBytesFor(4) + EntryExtractor::WholeEntryBytesFor(2)) / 2;

TEST_P(GoodArchiveTest, WritesFilesModesAndAMonotonicBarEndingAtTheArchiveSize)
{
    // Folder entries first, in the middle and last; files in implied folders; odd modes.
    ZipFixture::Write(Archive, {
        {"assets/", {}, S_IFDIR | 0755},
        {"Game.exe", ZipFixture::Text(400000, 'g'), S_IFREG | 0755},
        {"setuid.bin", "s", S_IFREG | 04755},
        {"private.cfg", "p", S_IFREG | 0600},
        {"dos.txt", "d", {}},
        {"levels/", {}, {}},
        {"levels/one/map.dat", ZipFixture::Text(250000, 'm'), Rw, true},
        {"levels/big.pak", ZipFixture::Text(int(EntryExtractor::WholeEntryBytes) + 1, 'b'), Rw}, // streams
        {"levels/mid.pak", ZipFixture::Text(BetweenTheBoundsBytes, 'w'), Rw},
        {"levels/packed.bz2", ZipFixture::Text(300000, 'z'), Rw, false, ZIP_CM_BZIP2}, // through libzip
        {"assets/empty", {}, Rw},
        {"deep/er/still/file.txt", "deep", Rw},
        {"zz-folder/", {}, S_IFDIR | 0700},
    });
    HowItArrives = std::get<1>(GetParam());
    const ExtractionSeen result = Extract(ExtractionMode::Install, std::get<0>(GetParam()));
    ASSERT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
    EXPECT_EQ(result.FinishedSignals, 1);

    EXPECT_EQ(Read("Game.exe"), ZipFixture::Text(400000, 'g'));
    EXPECT_EQ(Read("levels/one/map.dat"), ZipFixture::Text(250000, 'm'));
    EXPECT_EQ(Read("levels/big.pak"), ZipFixture::Text(int(EntryExtractor::WholeEntryBytes) + 1, 'b'));
    EXPECT_EQ(Read("levels/mid.pak"), ZipFixture::Text(BetweenTheBoundsBytes, 'w'));
    EXPECT_EQ(Read("levels/packed.bz2"), ZipFixture::Text(300000, 'z'));
    EXPECT_EQ(Read("deep/er/still/file.txt"), "deep");
    EXPECT_EQ(Read("assets/empty"), "");
    EXPECT_EQ(Mode("Game.exe"), 0755u);
    EXPECT_EQ(Mode("setuid.bin"), 0755u);
    EXPECT_EQ(Mode("private.cfg"), 0644u);
    EXPECT_EQ(Mode("dos.txt"), 0644u);
    EXPECT_EQ(Mode("zz-folder"), 0755u);
    EXPECT_EQ(Mode("."), 0755u);
    EXPECT_EQ(GamesContent(), QStringList{"Game"});

    const std::int64_t archiveBytes = QFileInfo(Archive).size();
    ASSERT_FALSE(result.Reports.empty());
    for (std::size_t i = 0; i < result.Reports.size(); ++i) {
        EXPECT_EQ(result.Reports[i].second, archiveBytes);
        EXPECT_LE(result.Reports[i].first, archiveBytes);
        if (i > 0) {
            EXPECT_LE(result.Reports[i - 1].first, result.Reports[i].first) << i;
        }
    }
    EXPECT_EQ(result.Reports.back().first, archiveBytes);
}

INSTANTIATE_TEST_SUITE_P(Workers, GoodArchiveTest,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(Arrival::Whole, Arrival::Streamed)),
                         [](const auto &info) {
                             return std::to_string(std::get<0>(info.param)) + "_workers_" + ArrivalName(std::get<1>(info.param));
                         });

// --- several workers at once ------------------------------------------------------------------

// Many entries for four workers, whole and while the archive downloads.
class SeveralWorkersTest : public ExtractionTest, public ::testing::WithParamInterface<Arrival> {
protected:
    static constexpr int Workers = 4;
    static QByteArray Content(int i) { return ZipFixture::Text(100000 + i, char('a' + i % 26)); }
    static std::vector<ZipEntrySpec> ManyEntries()
    {
        std::vector<ZipEntrySpec> entries;
        for (int i = 0; i < 200; ++i)
            entries.push_back({"file" + std::to_string(i), Content(i), Rw, i % 3 == 0});
        return entries;
    }
};

// One worker meets a damaged entry while the others write theirs: the whole extraction fails
// once, with that entry's error, the bar never reaches the end, and the old game stays as it was.
TEST_P(SeveralWorkersTest, AFailureInOneWorkerStopsAllAndLeavesTheOldGame)
{
    MakeOldGame();
    ZipFixture::Write(Archive, ManyEntries());
    ZipFixture::SetCrc(Archive, "file21", libdeflate_crc32(0, Content(21).constData(), std::size_t(Content(21).size())) ^ 1);
    HowItArrives = GetParam();
    const ExtractionSeen result = Extract(ExtractionMode::Update, Workers);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_EQ(result.FinishedSignals, 1);
    ExtractionFailure crc = FailureOf(ExtractionFault::EntryNotExtracted);
    crc.Write = EntryWriteFault::CrcMismatch;
    crc.Entry = "file21";
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == crc) << Described(result.Failure);
    for (const auto &report : result.Reports)
        EXPECT_LT(report.first, QFileInfo(Archive).size());
    EXPECT_EQ(GamesContent(), QStringList{"Game"});
    EXPECT_EQ(Read("Game.exe"), "old program");
    EXPECT_EQ(Read("data.txt"), "old data");
    EXPECT_EQ(Read("file0"), "<missing>");
}

TEST_P(SeveralWorkersTest, CancelWhileTheyWriteLeavesNoTrace)
{
    ZipFixture::Write(Archive, ManyEntries());
    HowItArrives = GetParam();
    const ExtractionSeen result = Extract(ExtractionMode::Install, Workers, true);
    EXPECT_EQ(result.End, ExtractionState::Cancelled);
    EXPECT_EQ(result.FinishedSignals, 1);
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SeveralWorkersTest, ::testing::Values(Arrival::Whole, Arrival::Streamed),
                         [](const auto &info) { return ArrivalName(info.param); });

// One core is left to the UI thread, two workers even on two cores, never more than the cap;
// the inflation buffers of all workers together stay within their budget.
TEST(ExtractionWorkersTest, CountFollowsTheCoresWithinItsBounds)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 5}, {7, 6}, {15, 6}, {256, 6}};
    for (const auto &[cores, workers] : cases)
        EXPECT_EQ(ExtractionWorkersFor(cores), workers) << cores << " cores";
    EXPECT_GE(UsableCores(), 1);
    for (int workers = 1; workers <= MaxExtractionWorkers; ++workers) {
        EXPECT_LE(EntryExtractor::WholeEntryBytesFor(workers), EntryExtractor::WholeEntryBytes) << workers;
        EXPECT_LE(2 * workers * EntryExtractor::WholeEntryBytesFor(workers), EntryExtractor::WholeEntryBudget) << workers;
    }
    EXPECT_EQ(EntryExtractor::WholeEntryBytesFor(1), EntryExtractor::WholeEntryBytes);
    EXPECT_EQ(EntryExtractor::WholeEntryBytesFor(4), EntryExtractor::WholeEntryBudget / 8);
    EXPECT_LT(EntryExtractor::WholeEntryBytesFor(4), EntryExtractor::WholeEntryBytesFor(2));
}

TEST_F(ExtractionTest, AnArchiveOfFoldersOnlyStillEnds)
{
    ZipFixture::Write(Archive, {{"a/", {}, {}}, {"a/b/", {}, {}}});
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    ASSERT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
    EXPECT_EQ(result.Reports.back().first, QFileInfo(Archive).size());
    EXPECT_TRUE(QFileInfo(GameFolder + "/a/b").isDir());
}

TEST_F(ExtractionTest, UpdateReplacesFilesKeepsTheRestAndNeverWritesThroughALink)
{
    MakeOldGame();
    QTemporaryDir outside;
    {
        QFile target(outside.filePath("target.txt"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("outside");
    }
    ASSERT_TRUE(QFile::link(outside.path(), GameFolder + "/lib"));          // a folder link
    ASSERT_TRUE(QFile::remove(GameFolder + "/data.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath("target.txt"), GameFolder + "/data.txt")); // a file link
    ZipFixture::Write(Archive, {
        {"Game.exe", "new program", S_IFREG | 0755},
        {"lib/libgame.so", "library", Rw},
        {"data.txt", "new data", Rw},
        {"olddir", "now a file", Rw},
    });
    const ExtractionSeen result = Extract(ExtractionMode::Update);
    ASSERT_EQ(result.End, ExtractionState::Succeeded) << Described(result.Failure);
    EXPECT_EQ(Read("Game.exe"), "new program");
    EXPECT_EQ(Mode("Game.exe"), 0755u);
    EXPECT_EQ(Read("keep.txt"), "kept");
    EXPECT_EQ(Read("olddir"), "now a file");
    EXPECT_EQ(Read("data.txt"), "new data");
    EXPECT_FALSE(QFileInfo(GameFolder + "/lib").isSymLink());
    EXPECT_FALSE(QFileInfo(GameFolder + "/data.txt").isSymLink());
    EXPECT_EQ(Read("lib/libgame.so"), "library");
    // Nothing was written through a link.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"target.txt"});
    QFile target(outside.filePath("target.txt"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "outside");
    EXPECT_EQ(GamesContent(), QStringList{"Game"});
}

TEST_F(ExtractionTest, CancelBeforePlacingLeavesNoTrace)
{
    std::vector<ZipEntrySpec> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back({"file" + std::to_string(i), ZipFixture::Text(100000, char('a' + i % 26)), Rw});
    ZipFixture::Write(Archive, entries);
    const ExtractionSeen result = Extract(ExtractionMode::Install, 2, true);
    EXPECT_EQ(result.End, ExtractionState::Cancelled);
    EXPECT_EQ(result.FinishedSignals, 1);
    EXPECT_TRUE(GamesContent().isEmpty()) << GamesContent().join(' ').toStdString();
}

TEST_F(ExtractionTest, AMissingArchiveFails)
{
    const ExtractionSeen result = Extract(ExtractionMode::Install);
    EXPECT_EQ(result.End, ExtractionState::Failed);
    EXPECT_TRUE(result.Failure && ReasonOnly(*result.Failure) == SystemFailure(ExtractionFault::ArchiveUnreadable, ENOENT))
        << Described(result.Failure);
}

} // namespace
