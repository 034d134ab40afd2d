// Delete keeping the player's files: the count the question shows, and a removal that takes
// the game's files, the record and the folders they leave empty, keeps the rest and follows
// no link planted in the folder.
#include "library/GameFilesRemovalJob.h"
#include "library/FolderRemovalJob.h"
#include "library/GameRecord.h"
#include "tests/library/InstalledGameFixture.h"
#include "tests/support/StartAndWait.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::vector<ZipEntrySpec> Entries()
{
    return {{"Game.exe", "program", 0100755, false},
            {"data/level.dat", ZipFixture::Text(5000), std::nullopt, false},
            {"data/deep/inner.dat", "inner", std::nullopt, false},
            {"music/theme.ogg", "theme", std::nullopt, true}};
}

std::optional<JobEnd> RunJob(BackgroundJob &job)
{
    std::optional<JobEnd> ended;
    StartAndWait(job, &BackgroundJob::finished, [&](JobEnd end, const QString &) { ended = end; });
    return ended;
}

} // namespace

TEST(GameFilesRemoval, KeepsThePlayersFilesAndRemovesTheGamesAndTheFoldersTheyLeaveEmpty)
{
    InstalledGame game(Entries());
    game.Write("saves/slot1.sav", "save");
    game.Write("data/settings.ini", "volume=3");
    EXPECT_EQ(CountPlayersFiles(game.Folder, game.Manifest), 2);

    GameFilesRemovalJob job(game.Folder, game.Manifest);
    ASSERT_EQ(RunJob(job), JobEnd::Succeeded);
    EXPECT_EQ(job.RemovedFiles(), 4);
    EXPECT_EQ(game.FilesOnDisk(), (std::vector<std::string>{"data/settings.ini", "saves/slot1.sav"}));
    EXPECT_FALSE(fs::exists(game.File("data/deep")));  // left empty: gone
    EXPECT_FALSE(fs::exists(game.File("music")));
    EXPECT_TRUE(fs::exists(game.File("data")));        // holds the player's settings
    EXPECT_FALSE(fs::exists(GameRecord::Folder(game.Folder)));
}

TEST(GameFilesRemoval, WithoutThePlayersFilesTheGameFolderGoesWhole)
{
    InstalledGame game(Entries());
    EXPECT_EQ(CountPlayersFiles(game.Folder, game.Manifest), 0);
    GameFilesRemovalJob job(game.Folder, game.Manifest);
    ASSERT_EQ(RunJob(job), JobEnd::Succeeded);
    EXPECT_FALSE(fs::exists(game.Folder));
}

TEST(GameFilesRemoval, FollowsNoLinkPlantedInTheFolder)
{
    InstalledGame game(Entries());
    QTemporaryDir outside;
    const fs::path elsewhere = outside.path().toStdString();
    // Outside: a folder shaped like the game's "music", and a folder full of other things.
    fs::create_directories(elsewhere / "music");
    std::ofstream(elsewhere / "music/theme.ogg") << "not the game's";
    std::ofstream(elsewhere / "precious") << "precious";
    fs::remove_all(game.File("music"));
    fs::create_directory_symlink(elsewhere / "music", game.File("music")); // where a game folder belongs
    fs::create_directory_symlink(elsewhere, game.File("saves"));            // the player's own link
    fs::remove(game.File("Game.exe"));
    fs::create_symlink(elsewhere / "precious", game.File("Game.exe"));      // where a game file belongs
    // Each link counts once: the player's link; the one in the game file's place is the game's name.
    EXPECT_EQ(CountPlayersFiles(game.Folder, game.Manifest), 2); // "music" and "saves"

    GameFilesRemovalJob keep(game.Folder, game.Manifest);
    ASSERT_EQ(RunJob(keep), JobEnd::Succeeded);
    EXPECT_TRUE(fs::exists(elsewhere / "music/theme.ogg"));
    EXPECT_TRUE(fs::exists(elsewhere / "precious"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(game.File("Game.exe")))); // the link itself went
    EXPECT_TRUE(fs::is_symlink(game.File("saves")));

    // Without keeping, today's whole-folder removal: the links go, never what they point at.
    FolderRemovalJob whole(QString::fromStdString(game.Folder.string()), QString::fromStdString(game.Games.string()));
    ASSERT_EQ(RunJob(whole), JobEnd::Succeeded);
    EXPECT_FALSE(fs::exists(fs::symlink_status(game.Folder)));
    EXPECT_TRUE(fs::exists(elsewhere / "music/theme.ogg"));
    EXPECT_TRUE(fs::exists(elsewhere / "precious"));
}
