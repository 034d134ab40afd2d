// Applying a patch: the staging folder ends as the target version plus the player's files,
// the installed folder is never changed, and what cannot be built is named for fetching.
#include "GameTree.h"
#include "support/FileSizeLimit.h"

#include "updates/PatchApplier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Installed {
    ScratchFolder scratch;
    fs::path game = scratch.path() / "Game";
    fs::path staging = scratch.path() / "Game.staging";
    WrittenPatch written;
    std::string &patchBytes = written.bytes;
    Patch patch;

    Installed(const Tree &from, const Tree &to, const Tree &playerFiles = {})
    {
        written = PatchBetween(scratch, from, "1.0.0.0", to, "1.1.0.0");
        patch = *ParsePatch(patchBytes, written.base);
        fs::create_directories(game);
        WriteTree(game, from);
        WriteTree(game, playerFiles);
    }
    PatchApplication apply(std::string_view version = "1.0.0.0") { return ApplyPatch(patch, version, game, staging); }
};

Tree Merged(Tree a, const Tree &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

const Tree Base = {{"Game.exe", {Pattern(20000, 1), 0755}},
                   {"data/big.pak", {Pattern(300000, 2), 0644}},
                   {"data/levels/one.lvl", {"level one", 0644}},
                   {"data/empty.cfg", {"", 0644}},
                   {"readme.txt", {"read me", 0644}}};

} // namespace

TEST(PatchApply, StagingBecomesTheTargetVersion)
{
    struct Case {
        const char *what;
        std::function<void(Tree &)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](Tree &) {}},
        {"small edit in a large file", [](Tree &t) { t["data/big.pak"].bytes.replace(150000, 64, std::string(64, 'e')); }},
        {"insertion in a large file", [](Tree &t) { t["data/big.pak"].bytes.insert(1000, Pattern(4096, 9)); }},
        {"file shrinks to nothing", [](Tree &t) { t["readme.txt"].bytes.clear(); }},
        {"empty file grows", [](Tree &t) { t["data/empty.cfg"].bytes = "fullscreen=1"; }},
        {"every file rewritten", [](Tree &t) { for (auto &[path, file] : t) file.bytes = Pattern(file.bytes.size() + 1, 7); }},
        {"mode changed only", [](Tree &t) { t["readme.txt"].mode = 0755; }},
        {"new file in a new folder", [](Tree &t) { t["data/new/extra.pak"] = {Pattern(5000, 4), 0644}; }},
        {"file removed and its folder emptied", [](Tree &t) { t.erase("data/levels/one.lvl"); }},
        {"file becomes a folder", [](Tree &t) { t.erase("readme.txt"); t["readme.txt/en"] = {"english", 0644}; }},
    };
    for (const Case &c : cases) {
        Tree to = Base;
        c.change(to);
        Installed installed(Base, to);
        const PatchApplication result = installed.apply();
        ASSERT_EQ(result.outcome, PatchApplication::Outcome::Built) << c.what << ": " << result.error;
        EXPECT_TRUE(result.filesToFetch.empty()) << c.what;
        EXPECT_EQ(ReadTree(installed.staging), to) << c.what;
        EXPECT_TRUE(FilesNotAsInManifest(installed.patch.target, installed.staging).empty()) << c.what;
        EXPECT_EQ(ReadTree(installed.game), Base) << c.what;
    }
}

TEST(PatchApply, RemovedFilesGoAndThePlayersFilesStay)
{
    Tree to = Base;
    to.erase("readme.txt");
    to.erase("data/levels/one.lvl");
    const Tree player = {{"saves/slot1.sav", {"progress", 0600}}, {"data/levels/mine.lvl", {"my level", 0644}},
                         {"settings.ini", {"volume=3", 0644}}};
    Installed installed(Base, to, player);
    fs::create_directories(installed.game / "screenshots"); // an empty folder of the player's
    fs::create_symlink("saves/slot1.sav", installed.game / "latest.sav");
    const PatchApplication result = installed.apply();
    ASSERT_EQ(result.outcome, PatchApplication::Outcome::Built) << result.error;
    EXPECT_EQ(ReadTree(installed.staging), Merged(to, player));
    EXPECT_TRUE(fs::is_directory(installed.staging / "screenshots"));
    EXPECT_EQ(fs::read_symlink(installed.staging / "latest.sav"), "saves/slot1.sav");
    EXPECT_FALSE(fs::exists(installed.staging / "readme.txt"));
}

TEST(PatchApply, PatchForAnotherBaseVersionIsRefusedWithoutTouchingAnything)
{
    Tree to = Base;
    to["readme.txt"].bytes = "new";
    Installed installed(Base, to);
    fs::create_directories(installed.staging / "leftover");
    const PatchApplication result = installed.apply("1.0.5.0");
    EXPECT_EQ(result.outcome, PatchApplication::Outcome::WrongBase);
    EXPECT_NE(result.error.find("1.0.0.0"), std::string::npos);
    EXPECT_EQ(ReadTree(installed.game), Base);
}

TEST(PatchApply, FilesChangedOrRemovedSinceInstallAreLeftForFetching)
{
    Tree to = Base;
    to["data/big.pak"].bytes.replace(100, 10, "0123456789");
    Installed installed(Base, to);
    // The player's copy of the pack no longer is the delta's base; an unchanged file is gone.
    std::ofstream(installed.game / "data/big.pak", std::ios::binary | std::ios::in | std::ios::out) << "modded";
    fs::remove(installed.game / "readme.txt");
    const PatchApplication result = installed.apply();
    ASSERT_EQ(result.outcome, PatchApplication::Outcome::Built) << result.error;
    std::vector<std::string> toFetch = result.filesToFetch;
    std::sort(toFetch.begin(), toFetch.end());
    EXPECT_EQ(toFetch, (std::vector<std::string>{"data/big.pak", "readme.txt"}));
    EXPECT_EQ(FilesNotAsInManifest(installed.patch.target, installed.staging), toFetch);
    // What the caller fetches by other means completes the version.
    WriteTree(installed.staging, {{"data/big.pak", to.at("data/big.pak")}, {"readme.txt", to.at("readme.txt")}});
    EXPECT_TRUE(FilesNotAsInManifest(installed.patch.target, installed.staging).empty());
    EXPECT_EQ(ReadTree(installed.staging), to);
}

TEST(PatchApply, PayloadThatDoesNotGiveTheTargetFailsAndLeavesNoStaging)
{
    Tree to = Base;
    to["data/big.pak"].bytes.replace(100, 10, "0123456789");
    Installed installed(Base, to);
    // A payload byte flipped: the frame decodes to other bytes, or not at all.
    for (PatchChange &change : installed.patch.changes) {
        std::string &bytes = installed.patchBytes;
        const std::size_t at = std::size_t(change.payload.data() - bytes.data()) + change.payload.size() / 2;
        bytes[at] = char(bytes[at] ^ 0x10);
    }
    const PatchApplication result = installed.apply();
    EXPECT_EQ(result.outcome, PatchApplication::Outcome::BadPatch);
    EXPECT_FALSE(fs::exists(installed.staging));
    EXPECT_EQ(ReadTree(installed.game), Base);
}

TEST(PatchApply, FullDiskWhileAssemblingLeavesTheInstalledFolderWhole)
{
    Tree to = Base;
    to["data/big.pak"].bytes.replace(100, 10, "0123456789");
    to["Game.exe"].bytes += "more";
    for (const bool linksAllowed : {true, false}) {
        Installed installed(Base, to);
        if (!linksAllowed) // copies, not links: the installed files' modes differ from the target's
            for (const auto &[path, file] : Base)
                fs::permissions(installed.game / path, fs::perms(0640));
        PatchApplication result;
        {
            FileSizeLimit limit(64 * 1024);
            ASSERT_TRUE(limit.active());
            result = installed.apply();
        }
        EXPECT_EQ(result.outcome, PatchApplication::Outcome::WriteFailed) << linksAllowed;
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(fs::exists(installed.staging)) << linksAllowed;
        Tree installedNow = ReadTree(installed.game);
        if (!linksAllowed)
            for (auto &[path, file] : installedNow)
                file.mode = Base.at(path).mode;
        EXPECT_EQ(installedNow, Base) << linksAllowed;
    }
}

TEST(PatchApply, CancelStopsAndRemovesTheStaging)
{
    Tree to = Base;
    to["Game.exe"].bytes += "more";
    Installed installed(Base, to);
    int calls = 0;
    const PatchApplication result =
        ApplyPatch(installed.patch, "1.0.0.0", installed.game, installed.staging, [&](std::uint64_t) { return ++calls < 2; });
    EXPECT_EQ(result.outcome, PatchApplication::Outcome::Cancelled);
    EXPECT_FALSE(fs::exists(installed.staging));
}

// A file the patch leaves unchanged is placed without being read and checked afterwards in the
// staging folder: a player's edit that keeps its size is caught there, whether the file was
// linked (same mode) or copied (the target changes its mode), and the player's bytes stay in
// the installed game.
TEST(PatchApply, UnchangedFilesEditedSinceInstallWithTheSameSizeAreLeftForFetching)
{
    struct Case {
        const char *what;
        const char *path;
        std::function<void(Tree &)> target; // besides the edited file, what the target changes
    };
    const Case cases[] = {
        {"linked: a large file, one byte at its end", "data/big.pak", [](Tree &) {}},
        {"linked: a small file", "data/levels/one.lvl", [](Tree &) {}},
        {"copied: the target makes it executable", "readme.txt", [](Tree &t) { t["readme.txt"].mode = 0755; }},
    };
    for (const Case &c : cases) {
        Tree to = Base;
        to["Game.exe"].bytes.replace(10, 4, "EDIT");
        c.target(to);
        Installed installed(Base, to);
        std::string edited = Base.at(c.path).bytes;
        edited.back() ^= 1;
        WriteTree(installed.game, {{c.path, {edited, Base.at(c.path).mode}}});
        const PatchApplication result = installed.apply();
        ASSERT_EQ(result.outcome, PatchApplication::Outcome::Built) << c.what << ": " << result.error;
        EXPECT_EQ(result.filesToFetch, std::vector<std::string>{c.path}) << c.what;
        EXPECT_FALSE(fs::exists(installed.staging / c.path)) << c.what;
        EXPECT_EQ(ReadTree(installed.game).at(c.path).bytes, edited) << c.what;
        EXPECT_EQ(FilesNotAsInManifest(installed.patch.target, installed.staging), std::vector<std::string>{c.path})
            << c.what;
    }
}
