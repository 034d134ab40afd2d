// The manifest's text: what is written reads back the same, and hostile text is refused with
// the fault and line that show what is wrong; an update's merge; the record on the disk.
#include "library/GameManifest.h"
#include "library/GameRecord.h"
#include "tests/library/InstalledGameFixture.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

GameManifest Sample()
{
    GameManifest manifest;
    manifest.Archives.push_back({"Game.zip", "1.2.3", {4096, "\"abc-123\"", "Mon, 04 Jan 2027 10:00:00 GMT"}});
    manifest.Archives.push_back({"Game.U.1.2.4.zip", "", {2048, "", "Tue, 05 Jan 2027 10:00:00 GMT"}});
    manifest.Files.push_back({"Game.exe", 1000, 0xdeadbeef, 0755, 8, 400, 0, 500, 0});
    manifest.Files.push_back({"data/level one.dat", 0, 0, 0644, 0, 0, 500, 560, 0});
    manifest.Files.push_back({"data/\xc3\xa9t\xc3\xa9.txt", 1ll << 40, 0x00000001, 0644, 93, 100, 0, 2048, 1});
    return manifest;
}

const std::string Header = "quorvel-manifest\t1\n";
const std::string OneArchive = "archive\t100\tGame.zip\t1\t\"e\"\t\n";
std::string FileLine(const std::string &fields) { return "file\t" + fields + "\n"; }
const std::string GoodFile = FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\ta.txt");

struct Hostile {
    const char *Case;
    std::string Text;
    ManifestFault Fault;
    int Line;
};

} // namespace

TEST(GameManifest, ReadsBackWhatItWrote)
{
    const GameManifest manifest = Sample();
    const std::string text = WriteManifest(manifest);
    auto read = ReadManifest(text);
    ASSERT_TRUE(std::holds_alternative<GameManifest>(read)) << int(std::get<ManifestRefusal>(read).Fault);
    EXPECT_EQ(std::get<GameManifest>(read), manifest);
    EXPECT_EQ(WriteManifest(std::get<GameManifest>(read)), text);
    EXPECT_EQ(manifest.TotalBytes(), 1000 + (1ll << 40));
    // Readable by eye: one line per file, the path last.
    EXPECT_NE(text.find("file\t0\t1000\tdeadbeef\t755\t8\t400\t0\t500\tGame.exe\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("end\t3\n"));
}

TEST(GameManifest, RefusesHostileText)
{
    const std::string end1 = "end\t1\n";
    const std::vector<Hostile> cases = {
        {"empty", "", ManifestFault::NotAManifest, 0},
        {"another file", "hello\n", ManifestFault::NotAManifest, 1},
        {"newer format", "quorvel-manifest\t2\n" + OneArchive + "end\t0\n", ManifestFault::NewerFormat, 1},
        {"cut after a line", Header + OneArchive + GoodFile, ManifestFault::Truncated, 3},
        {"cut inside a line", Header + OneArchive + GoodFile.substr(0, 20), ManifestFault::Truncated, 2},
        {"end counts more files", Header + OneArchive + GoodFile + "end\t2\n", ManifestFault::Truncated, 4},
        {"a line after the end", Header + OneArchive + GoodFile + end1 + GoodFile, ManifestFault::BadLine, 5},
        {"unknown kind", Header + "link\ta\tb\n" + end1, ManifestFault::BadLine, 2},
        {"a field too few", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"a tab in the name is a field too many",
         Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\ta\t.txt") + end1, ManifestFault::BadLine, 3},
        {"negative size", Header + OneArchive + FileLine("0\t-5\t0000abcd\t644\t8\t3\t0\t40\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"size beyond 64 bits",
         Header + OneArchive + FileLine("0\t99999999999999999999\t0000abcd\t644\t8\t3\t0\t40\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"short CRC", Header + OneArchive + FileLine("0\t5\tabcd\t644\t8\t3\t0\t40\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"mode with a type", Header + OneArchive + FileLine("0\t5\t0000abcd\t100644\t8\t3\t0\t40\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"number with a blank", Header + OneArchive + FileLine("0\t 5\t0000abcd\t644\t8\t3\t0\t40\ta.txt") + end1,
         ManifestFault::BadLine, 3},
        {"name leaves the folder", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\t../a.txt") + end1,
         ManifestFault::BadName, 3},
        {"absolute name", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\t/etc/passwd") + end1,
         ManifestFault::BadName, 3},
        {"folder name", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\tdata/") + end1,
         ManifestFault::BadName, 3},
        {"control character in the name",
         Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\ta\rb") + end1, ManifestFault::BadName, 3},
        {"name twice", Header + OneArchive + GoodFile + GoodFile + "end\t2\n", ManifestFault::NameTwice, 0},
        {"file and folder", Header + OneArchive + GoodFile + FileLine("0\t5\t0000abcd\t644\t8\t3\t0\t40\ta.txt/b")
                                + "end\t2\n",
         ManifestFault::NameTwice, 0},
        {"archive number beyond the list",
         Header + OneArchive + FileLine("1\t5\t0000abcd\t644\t8\t3\t0\t40\ta.txt") + end1, ManifestFault::BadEntry, 3},
        {"entry beyond its archive", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t90\t140\ta.txt") + end1,
         ManifestFault::BadEntry, 3},
        {"data beyond the entry's limit",
         Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t30\t0\t40\ta.txt") + end1, ManifestFault::BadEntry, 3},
        {"limit before the offset", Header + OneArchive + FileLine("0\t5\t0000abcd\t644\t8\t3\t50\t40\ta.txt") + end1,
         ManifestFault::BadEntry, 3},
        {"sizes add up beyond 64 bits",
         Header + "archive\t100\tGame.zip\t1\t\t\n" + FileLine("0\t9223372036854775807\t0000abcd\t644\t8\t3\t0\t40\ta")
             + FileLine("0\t1\t0000abcd\t644\t8\t3\t0\t40\tb") + "end\t2\n",
         ManifestFault::BadEntry, 4},
        {"archive name with a folder", Header + "archive\t100\tGames/Game.zip\t1\t\t\n" + "end\t0\n",
         ManifestFault::BadArchive, 2},
        {"archive after a file", Header + OneArchive + GoodFile + OneArchive + end1, ManifestFault::BadArchive, 4},
        {"control character in a validator", Header + "archive\t100\tGame.zip\t1\t\"a\x01\"\t\n" + "end\t0\n",
         ManifestFault::BadArchive, 2},
    };
    for (const Hostile &hostile : cases) {
        auto read = ReadManifest(hostile.Text);
        ASSERT_TRUE(std::holds_alternative<ManifestRefusal>(read)) << hostile.Case;
        EXPECT_EQ(int(std::get<ManifestRefusal>(read).Fault), int(hostile.Fault)) << hostile.Case;
        EXPECT_EQ(std::get<ManifestRefusal>(read).Line, hostile.Line) << hostile.Case;
    }
    // The good lines the cases are made of do read.
    EXPECT_TRUE(std::holds_alternative<GameManifest>(ReadManifest(Header + OneArchive + GoodFile + end1)));
}

TEST(GameManifest, RefusesTooManyArchivesBeforeReadingOn)
{
    std::string text = Header;
    for (std::size_t i = 0; i <= MaxManifestArchives; ++i)
        text += OneArchive;
    text += "end\t0\n";
    auto read = ReadManifest(text);
    ASSERT_TRUE(std::holds_alternative<ManifestRefusal>(read));
    EXPECT_EQ(std::get<ManifestRefusal>(read).Fault, ManifestFault::BadArchive);
    EXPECT_EQ(std::get<ManifestRefusal>(read).Line, int(MaxManifestArchives) + 2);
}

TEST(GameManifest, AnUpdateReplacesItsFilesKeepsTheOthersAndDropsUnusedArchives)
{
    GameManifest install;
    install.Archives = {{"Game.zip", "1", {100, "\"i\"", ""}}};
    install.Files = {{"Game.exe", 10, 1, 0755, 8, 5, 0, 50, 0}, {"data.txt", 20, 2, 0644, 8, 5, 50, 100, 0}};
    GameManifest first;
    first.Archives = {{"Game.U.2.zip", "2", {80, "\"u2\"", ""}}};
    first.Files = {{"Game.exe", 11, 3, 0755, 8, 5, 0, 40, 0}, {"new.txt", 1, 4, 0644, 0, 1, 40, 80, 0}};

    const GameManifest once = MergeManifests(install, first);
    ASSERT_EQ(once.Archives.size(), 2u);
    ASSERT_EQ(once.Files.size(), 3u);
    EXPECT_EQ(once.Files[0].Path, "data.txt");
    EXPECT_EQ(once.Archives[once.Files[0].Archive].Name, "Game.zip");
    EXPECT_EQ(once.Files[1].Path, "Game.exe");
    EXPECT_EQ(once.Files[1].Crc, 3u);
    EXPECT_EQ(once.Archives[once.Files[1].Archive].Name, "Game.U.2.zip");
    EXPECT_EQ(once.Archives[once.Files[2].Archive].Name, "Game.U.2.zip");

    // A second update replacing every file of the first leaves the first's archive behind.
    GameManifest second;
    second.Archives = {{"Game.U.3.zip", "3", {80, "\"u3\"", ""}}};
    second.Files = {{"Game.exe", 12, 5, 0755, 8, 5, 0, 40, 0}, {"new.txt", 2, 6, 0644, 0, 2, 40, 80, 0}};
    const GameManifest twice = MergeManifests(once, second);
    ASSERT_EQ(twice.Archives.size(), 2u);
    EXPECT_EQ(twice.Archives[0].Name, "Game.zip");
    EXPECT_EQ(twice.Archives[1].Name, "Game.U.3.zip");
    auto read = ReadManifest(WriteManifest(twice));
    ASSERT_TRUE(std::holds_alternative<GameManifest>(read));
    EXPECT_EQ(std::get<GameManifest>(read), twice);
}

TEST(GameRecordFile, SavesAtomicallyAndRefusesWhatWasPlantedInItsPlace)
{
    QTemporaryDir root;
    const fs::path game = root.filePath("Game").toStdString();
    fs::create_directories(game);
    auto missing = GameRecord::LoadManifest(game);
    ASSERT_TRUE(std::holds_alternative<GameRecord::ManifestLoadFailure>(missing));
    EXPECT_EQ(std::get<GameRecord::ManifestLoadFailure>(missing).Fault, GameRecord::LoadFault::Missing);

    ASSERT_TRUE(GameRecord::SaveManifest(game, Sample()));
    // A replacement a kill cut short is cleared at the next save.
    std::ofstream(GameRecord::ManifestFile(game).string() + ".Ab12Cd") << "half";
    ASSERT_TRUE(GameRecord::SaveManifest(game, Sample()));
    EXPECT_FALSE(fs::exists(GameRecord::ManifestFile(game).string() + ".Ab12Cd"));
    auto loaded = GameRecord::LoadManifest(game);
    ASSERT_TRUE(std::holds_alternative<GameManifest>(loaded));
    EXPECT_EQ(std::get<GameManifest>(loaded), Sample());
    EXPECT_EQ(fs::status(GameRecord::Folder(game)).permissions() & fs::perms::all, fs::perms(0700));

    // Text that is not a manifest says so.
    std::ofstream(GameRecord::ManifestFile(game), std::ios::trunc) << Header << "end\t1\n";
    auto refused = GameRecord::LoadManifest(game);
    ASSERT_TRUE(std::holds_alternative<GameRecord::ManifestLoadFailure>(refused));
    EXPECT_EQ(std::get<GameRecord::ManifestLoadFailure>(refused).Fault, GameRecord::LoadFault::Refused);
    EXPECT_EQ(std::get<GameRecord::ManifestLoadFailure>(refused).Refusal.Fault, ManifestFault::Truncated);

    // A link in the record's place is neither read nor written through.
    QTemporaryDir elsewhere;
    fs::remove_all(GameRecord::Folder(game));
    fs::create_directory_symlink(elsewhere.path().toStdString(), GameRecord::Folder(game));
    EXPECT_FALSE(GameRecord::SaveManifest(game, Sample()));
    EXPECT_TRUE(fs::is_empty(elsewhere.path().toStdString()));
    fs::remove(GameRecord::Folder(game));
    fs::create_directories(GameRecord::Folder(game));
    fs::create_symlink(root.filePath("Game/.quorvel-record/../x").toStdString(), GameRecord::ManifestFile(game));
    auto linked = GameRecord::LoadManifest(game);
    ASSERT_TRUE(std::holds_alternative<GameRecord::ManifestLoadFailure>(linked));
    EXPECT_EQ(std::get<GameRecord::ManifestLoadFailure>(linked).Fault, GameRecord::LoadFault::Unreadable);
}

TEST(GameManifest, OfAnArchivePlanHoldsEveryFileWithItsCrcModeAndPlace)
{
    const QByteArray text = ZipFixture::Text(5000);
    InstalledGame game({{"Game.exe", "MZ program", 0100755, false}, {"data/", {}, std::nullopt, false},
                        {"data/text.txt", text, std::nullopt, false}, {"data/raw.bin", "raw", std::nullopt, true}},
                       PartValidators{-1, "\"tag\"", ""});
    const GameManifest &manifest = game.Manifest;
    ASSERT_EQ(manifest.Files.size(), 3u); // the folder entry is no file
    EXPECT_EQ(manifest.Archives[0].Validators.Length, fs::file_size(game.Archive));
    EXPECT_EQ(manifest.Archives[0].Validators.ETag, "\"tag\"");
    EXPECT_EQ(manifest.Files[0].Mode, 0755u);
    EXPECT_EQ(manifest.Files[1].Path, "data/text.txt");
    EXPECT_EQ(manifest.Files[1].Size, text.size());
    EXPECT_LT(manifest.Files[1].CompressedSize, text.size());
    EXPECT_EQ(manifest.Files[2].Method, 0);
    // Each entry ends before the next one (a folder entry may lie between).
    for (std::size_t i = 0; i + 1 < manifest.Files.size(); ++i)
        EXPECT_LE(manifest.Files[i].EntryLimit, manifest.Files[i + 1].EntryOffset);
    EXPECT_TRUE(std::holds_alternative<GameManifest>(ReadManifest(WriteManifest(manifest))));
}
