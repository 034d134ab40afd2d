// The installations: a game is installed exactly when its program file exists (a link to one
// counts), its version is the program's own, and the catalog's columns follow the record.
// This program carries the version note 2.3.4.5, so a link to it is a game with a version.
#include "library/InstalledGames.h"
#include "library/Installations.h"

#include "support/TempWorkDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class InstallationsTest : public ::testing::Test {
protected:
    TempWorkDir Dir;
    TGameCatalog Catalog = MakeShippedCatalog();
    PlayerFolders Folders = PlayerFolders::FromCurrentDirectory();

    const GameEntry &Row(int i) const { return Catalog.Rows[i]; }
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
        const Installation &seen = installations.Of(i);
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
    EXPECT_FALSE(installations.Of(3).Installed);

    fs::create_directories(Folder(3));
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program(3));
    installations.Scan(Catalog);
    EXPECT_TRUE(installations.Of(3).Installed);
    EXPECT_EQ(installations.Of(3).Version, "2.3.4.5");

    // Replaced by a file without a note (an update to a build without one): no version now.
    fs::remove(Program(3));
    Write(Program(3), "plain");
    installations.Scan(Catalog);
    EXPECT_TRUE(installations.Of(3).Installed);
    EXPECT_EQ(installations.Of(3).Version, QByteArray());

    fs::remove_all(Folder(3));
    installations.Scan(Catalog);
    EXPECT_FALSE(installations.Of(3).Installed);
    EXPECT_EQ(installations.Of(3).Version, QByteArray());
}

// A row whose names would lead outside Games is never installed, whatever lies there.
TEST_F(InstallationsTest, ARowThatWouldLeaveGamesIsNotInstalled)
{
    Write(Folders.Root() / "Outside" / "Outside.exe", "program");
    Catalog.Rows[0].FolderName = "../Outside";
    Catalog.Rows[0].ExeName = "Outside.exe";
    Write(Folders.Games() / "Other.exe", "program");
    Catalog.Rows[1].ExeName = "../" + Catalog.Rows[1].FolderName + "/../Other.exe"; // leaves its folder

    Installations installations(Folders);
    installations.Scan(Catalog);
    EXPECT_FALSE(installations.Of(0).Installed);
    EXPECT_TRUE(installations.Of(0).Folder.empty());
    EXPECT_FALSE(installations.Of(1).Installed);
}

TEST_F(InstallationsTest, TheCatalogColumnsAndMyGamesFollowTheRecord)
{
    for (int i : {2, 5, 9}) {
        fs::create_directories(Folder(i));
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program(i));
    }
    Catalog.Rows[7].Installed = true; // stale from an earlier scan
    Catalog.Rows[7].InstalledVersion = "9.9.9.9";
    Installations installations(Folders);
    installations.Scan(Catalog);

    EXPECT_EQ(ScanInstalledGames(installations, Catalog), 3u);
    EXPECT_EQ(std::vector<int>(Catalog.MyGamesList.begin(), Catalog.MyGamesList.begin() + 3), std::vector<int>({2, 5, 9}));
    for (int i = 0; i < GameCount; ++i) {
        EXPECT_EQ(Row(i).Installed, installations.Of(i).Installed) << i;
        EXPECT_EQ(Row(i).InstalledVersion, installations.Of(i).Version) << i;
    }
    Catalog.Rows[5].ServerVersion = "2.3.4.5";
    EXPECT_TRUE(IsUpToDate(Row(5)));
    Catalog.Rows[5].ServerVersion = "2.3.4.6";
    EXPECT_FALSE(IsUpToDate(Row(5)));
}

} // namespace
