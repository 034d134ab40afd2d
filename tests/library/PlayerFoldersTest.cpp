// The player's folders: one absolute root, the launcher's fixed names below it, and game
// folders that stay inside Games/.
#include "library/PlayerFolders.h"

#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(PlayerFolders, MadeOnceFromTheCurrentDirectoryTheyStayAbsolute)
{
    PlayerFolders folders("/");
    {
        TempWorkDir dir;
        folders = PlayerFolders::FromCurrentDirectory();
        EXPECT_EQ(folders.Root(), fs::path(dir.path().toStdString()));
    }
    // The directory changed back: the folders still name the one they were made in.
    EXPECT_TRUE(folders.Root().is_absolute());
    EXPECT_NE(folders.Root(), fs::current_path());
    EXPECT_EQ(folders.Games(), folders.Root() / "Games");
    EXPECT_EQ(folders.Temp(), folders.Root() / "Temp");
}

TEST(PlayerFolders, ARootIsNormalisedSoPathsCompareAlike)
{
    EXPECT_EQ(PlayerFolders("/data/q/").Games(), fs::path("/data/q/Games"));
    EXPECT_EQ(PlayerFolders("/data/./x/../q").Temp(), fs::path("/data/q/Temp"));
    EXPECT_EQ(PlayerFolders("/data/q/"), PlayerFolders("/data/q"));
}

TEST(PlayerFolders, AGameFolderStaysStrictlyInsideGames)
{
    const PlayerFolders folders("/data/q");
    const struct {
        const char *Name;
        const char *Expected; // nullptr: refused
    } cases[] = {
        {"StarfallDrift", "/data/q/Games/StarfallDrift"},
        {"Starfall Drift", "/data/q/Games/Starfall Drift"},
        {"a/b", "/data/q/Games/a/b"},
        {"..", nullptr},
        {"../Temp", nullptr},
        {"a/../..", nullptr},
        {"a/..", nullptr},  // Games itself
        {".", nullptr},
        {"", nullptr},
        {"/etc", nullptr},
        {"..\\x", "/data/q/Games/..\\x"}, // a backslash is part of the name here
    };
    for (const auto &c : cases) {
        const auto folder = folders.GameFolder(c.Name);
        if (c.Expected)
            EXPECT_EQ(folder, std::optional(fs::path(c.Expected))) << c.Name;
        else
            EXPECT_FALSE(folder) << c.Name << " -> " << folder.value_or("").string();
    }
}

TEST(PlayerFolders, AGameProgramNeedsBothNamesToStayInTheirFolders)
{
    const PlayerFolders folders("/data/q");
    GameEntry row;
    row.FolderName = "TidewaterTales";
    row.ExeName = "TidewaterTales.exe";
    EXPECT_EQ(folders.GameProgram(row), std::optional(fs::path("/data/q/Games/TidewaterTales/TidewaterTales.exe")));
    row.ExeName = "../Other/Other.exe";
    EXPECT_FALSE(folders.GameProgram(row));
    row.ExeName = "";
    EXPECT_FALSE(folders.GameProgram(row));
    row.ExeName = "TidewaterTales.exe";
    row.FolderName = "../../bin";
    EXPECT_FALSE(folders.GameProgram(row));
}

TEST(PlayerFolders, ADownloadKeepsItsPartAndRecordBesideIt)
{
    const fs::path temp = PlayerFolders("/data/q").Temp();
    EXPECT_EQ(PlayerFolders::DownloadFile(temp, "Game.zip"), fs::path("/data/q/Temp/Game.zip"));
    EXPECT_EQ(PlayerFolders::PartFile(temp, "Game.zip"), fs::path("/data/q/Temp/Game.zip.part"));
    EXPECT_EQ(PlayerFolders::RecordFile(temp, "Game.zip").parent_path(), temp);
    EXPECT_NE(PlayerFolders::RecordFile(temp, "Game.zip"), PlayerFolders::PartFile(temp, "Game.zip"));
}

} // namespace
