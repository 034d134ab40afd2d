// The installations: a game is installed exactly when its program file exists (a link to one
// counts), its version is the program's own, and My Games lists what the record holds.
// This program carries the version note 2.3.4.5, so a link to it is a game with a version.
#include "library/InstalledGames.h"
#include "library/Installations.h"

#include "support/CatalogRows.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class InstallationsTest : public ::testing::Test {
protected:
    TempWorkDir Dir;
    TGameCatalog Catalog = GameCatalog();
    PlayerFolders Folders = PlayerFolders::FromCurrentDirectory();

    const GameEntry &Row(int i) const { return Catalog[GameAt(i)]; }
    fs::path Folder(int i) const { return Folders.Games() / Row(i).FolderName.toStdString(); }
    fs::path Program(int i) const { return Folder(i) / Row(i).ExeName.toStdString(); }

    void Write(const fs::path &file, const QByteArray &bytes)
    {
        fs::create_directories(file.parent_path());
        QFile out(QString::fromStdString(file.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

TEST_F(InstallationsTest, InstalledMeansTheProgramFileExists)
{
    enum Shape { Nothing, EmptyFolder, OtherFiles, ProgramFile, ProgramIsAFolder, DanglingLink, LinkToAFile, LinkToAFolder };
    const struct {
        Shape Made;
        bool Installed;
        const char *Version;
    } cases[] = {
        {Nothing, false, ""},
        {EmptyFolder, false, ""},
        {OtherFiles, false, ""},      // a folder without the program (data, saves) is not a game
        {ProgramFile, true, ""},      // no version resource or note: installed, no version
        {ProgramIsAFolder, false, ""},
        {DanglingLink, false, ""},
        {LinkToAFile, true, "2.3.4.5"}, // this test program, with its note
        {LinkToAFolder, false, ""},
    };
    static_assert(std::size(cases) <= GameCount);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        switch (cases[i].Made) {
        case Nothing:
            break;
        case EmptyFolder:
            fs::create_directories(Folder(i));
            break;
        case OtherFiles:
            Write(Folder(i) / "data" / "level.txt", "level");
            break;
        case ProgramFile:
            Write(Program(i), "#!/bin/sh\n");
            break;
        case ProgramIsAFolder:
            fs::create_directories(Program(i) / "inside");
            break;
        case DanglingLink:
            fs::create_directories(Folder(i));
            fs::create_symlink(Folder(i) / "gone", Program(i));
            break;
        case LinkToAFile:
            fs::create_directories(Folder(i));
            fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program(i));
            break;
        case LinkToAFolder:
            fs::create_directories(Folder(i));
            fs::create_symlink(Folders.Root(), Program(i));
            break;
        }
    }

    Installations installations(Folders);
    installations.Scan(Catalog);

    int installed = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Installation &seen = installations.Of(GameAt(i));
        EXPECT_EQ(seen.Installed, cases[i].Installed) << i;
        EXPECT_EQ(seen.Version, QByteArray(cases[i].Version)) << i;
        EXPECT_EQ(seen.Folder, Folder(i)) << i;
        EXPECT_EQ(seen.Program, Program(i)) << i;
        installed += cases[i].Installed;
    }
    EXPECT_EQ(installations.InstalledCount(), installed);
}

TEST_F(InstallationsTest, ASecondScanSeesWhatChangedOnTheDisk)
{
    Installations installations(Folders);
    installations.Scan(Catalog);
    EXPECT_EQ(installations.InstalledCount(), 0);
    EXPECT_FALSE(installations.Of(GameAt(3)).Installed);

    fs::create_directories(Folder(3));
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program(3));
    installations.Scan(Catalog);
    EXPECT_TRUE(installations.Of(GameAt(3)).Installed);
    EXPECT_EQ(installations.Of(GameAt(3)).Version, "2.3.4.5");

    // Replaced by a file without a note (an update to a build without one): no version now.
    fs::remove(Program(3));
    Write(Program(3), "plain");
    installations.Scan(Catalog);
    EXPECT_TRUE(installations.Of(GameAt(3)).Installed);
    EXPECT_EQ(installations.Of(GameAt(3)).Version, QByteArray());

    fs::remove_all(Folder(3));
    installations.Scan(Catalog);
    EXPECT_FALSE(installations.Of(GameAt(3)).Installed);
    EXPECT_EQ(installations.Of(GameAt(3)).Version, QByteArray());
}

// A row whose names would lead outside Games is never installed, whatever lies there.
TEST_F(InstallationsTest, ARowThatWouldLeaveGamesIsNotInstalled)
{
    Write(Folders.Root() / "Outside" / "Outside.exe", "program");
    Catalog = CatalogWith(GameAt(0), [](GameEntry &row) {
        row.FolderName = "../Outside";
        row.ExeName = "Outside.exe";
    });
    Write(Folders.Games() / "Other.exe", "program");
    GameEntry leaving = Catalog[GameAt(1)];
    leaving.ExeName = "../" + leaving.FolderName + "/../Other.exe"; // leaves its folder
    Catalog = Catalog.WithRow(GameAt(1), leaving);

    Installations installations(Folders);
    installations.Scan(Catalog);
    EXPECT_FALSE(installations.Of(GameAt(0)).Installed);
    EXPECT_TRUE(installations.Of(GameAt(0)).Folder.empty());
    EXPECT_FALSE(installations.Of(GameAt(1)).Installed);
}

// My Games lists the installed rows in catalog order; positions past the count keep what an
// earlier, longer list left there.
TEST_F(InstallationsTest, MyGamesListsWhatTheRecordHolds)
{
    for (int i : {2, 5, 9}) {
        fs::create_directories(Folder(i));
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program(i));
    }
    GameRowList myGames;
    myGames.fill(-1);
    myGames[3] = 11; // from an earlier scan with four games
    Installations installations(Folders);
    installations.Scan(Catalog);

    EXPECT_EQ(ScanInstalledGames(installations, myGames), 3u);
    EXPECT_EQ(std::vector<int>(myGames.begin(), myGames.begin() + 5), std::vector<int>({2, 5, 9, 11, -1}));

    fs::remove_all(Folder(5));
    installations.Scan(Catalog);
    EXPECT_EQ(ScanInstalledGames(installations, myGames), 2u);
    EXPECT_EQ(std::vector<int>(myGames.begin(), myGames.begin() + 2), std::vector<int>({2, 9}));
}

TEST(UpToDate, TheVersionsAgreeExactlyOrTheServiceKeepsNone)
{
    const struct {
        const char *Installed, *Server;
        bool UpToDate;
    } cases[] = {
        {"2.3.4.5", "2.3.4.5", true},
        {"2.3.4.5", "2.3.4.6", false},
        {"2.3.4.5", "NoVer", true},
        {"2.3.4.5", "", false},        // no status reply yet
        {"2.3.4.5", "Unknown", false},
        {"", "NoVer", true},
        {"", "1.0.0.0", false},
        {"1.0.0.0", "noVer", false},   // byte-wise, case-sensitive
    };
    for (const auto &c : cases) {
        Installation installed;
        installed.Installed = true;
        installed.Version = c.Installed;
        EXPECT_EQ(IsUpToDate(installed, c.Server), c.UpToDate) << c.Installed << " / " << c.Server;
    }
}

} // namespace
