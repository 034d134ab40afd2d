// The switch of a game folder: whatever moment a process dies at, the folder holds the old
// version or the new one whole once recovered, and a failed switch leaves the old one.
#include "GameTree.h"

#include "platform/FolderSwitch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const Tree OldVersion = {{"Game.exe", {"old program", 0755}}, {"data/a.pak", {Pattern(5000, 1), 0644}},
                         {"saves/slot1.sav", {"progress", 0600}}};
const Tree NewVersion = {{"Game.exe", {"new program", 0755}}, {"data/b.pak", {Pattern(6000, 2), 0644}},
                         {"saves/slot1.sav", {"progress", 0600}}};

struct Folders {
    ScratchFolder scratch;
    fs::path game = scratch.path() / "Game";
    Folders()
    {
        WriteTree(game, OldVersion);
        WriteTree(StagingFolderOf(game), NewVersion);
    }
};

// Runs the switch in a child process that is killed (SIGKILL) at `moment`; nothing for a
// child that ran to the end.
bool SwitchKilledAt(const fs::path &game, bool exchange, std::optional<SwitchMoment> moment)
{
    const pid_t child = ::fork();
    if (child == 0) {
        SwitchOptions options{exchange, [moment](SwitchMoment now) {
                                  if (moment && now == *moment)
                                      ::raise(SIGKILL);
                              }};
        ::_exit(SwitchToStaged(game, options).switched ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

TEST(FolderSwitch, KillAtAnyMomentLeavesOneWholeVersion)
{
    struct Case {
        bool exchange;
        std::optional<SwitchMoment> moment;
        const Tree &expected;
    };
    const Case cases[] = {
        {true, SwitchMoment::Synced, OldVersion},
        {true, SwitchMoment::Exchanged, NewVersion},
        {true, std::nullopt, NewVersion},
        {false, SwitchMoment::Synced, OldVersion},
        {false, SwitchMoment::OldMovedAside, OldVersion},
        {false, SwitchMoment::NewInPlace, NewVersion},
        {false, std::nullopt, NewVersion},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.exchange ? "exchange" : "two renames") + " at "
                                 + (c.moment ? std::to_string(int(*c.moment)) : std::string("the end"));
        Folders folders;
        EXPECT_EQ(SwitchKilledAt(folders.game, c.exchange, c.moment), c.moment.has_value()) << what;
        EXPECT_TRUE(RecoverInterruptedSwitch(folders.game)) << what;
        EXPECT_EQ(ReadTree(folders.game), c.expected) << what;
        EXPECT_FALSE(fs::exists(StagingFolderOf(folders.game))) << what;
        EXPECT_FALSE(fs::exists(PreviousFolderOf(folders.game))) << what;
    }
}

TEST(FolderSwitch, KillWhileAssemblingLeavesTheOldVersion)
{
    Folders folders;
    // An assembly cut short: part of the new version beside the old.
    fs::remove(StagingFolderOf(folders.game) / "data/b.pak");
    EXPECT_TRUE(RecoverInterruptedSwitch(folders.game));
    EXPECT_EQ(ReadTree(folders.game), OldVersion);
    EXPECT_FALSE(fs::exists(StagingFolderOf(folders.game)));
}

TEST(FolderSwitch, FailedSwitchLeavesTheOldVersionInPlace)
{
    for (const bool exchange : {true, false}) {
        Folders folders;
        fs::remove_all(StagingFolderOf(folders.game));
        const SwitchResult result = SwitchToStaged(folders.game, {exchange, {}});
        EXPECT_FALSE(result.switched);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(ReadTree(folders.game), OldVersion);
    }
}

TEST(FolderSwitch, SwitchedFolderHoldsTheNewVersionAndNothingBeside)
{
    for (const bool exchange : {true, false}) {
        Folders folders;
        const SwitchResult result = SwitchToStaged(folders.game, {exchange, {}});
        EXPECT_TRUE(result.switched) << result.error;
        EXPECT_TRUE(result.oldRemoved);
        EXPECT_EQ(ReadTree(folders.game), NewVersion);
        EXPECT_EQ(std::distance(fs::directory_iterator(folders.scratch.path()), fs::directory_iterator()), 1);
    }
}
