// Puts a version assembled beside a game folder in its place in one step, so that a kill at
// any moment leaves the old version or the new one whole, never a mix.
//
// The staging folder is "<game>.staging" beside "<game>". The switch exchanges the two
// (renameat2 RENAME_EXCHANGE); where the file system refuses that, the old folder is renamed
// to "<game>.previous" and the staging folder to "<game>", the only moment without a game
// folder, which RecoverInterruptedSwitch repairs. The old version is removed afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

std::filesystem::path StagingFolderOf(const std::filesystem::path &game);
std::filesystem::path PreviousFolderOf(const std::filesystem::path &game);

// The moments of a switch, where a test may end the process.
enum class SwitchMoment { Synced, Exchanged, OldMovedAside, NewInPlace };

struct SwitchOptions {
    bool exchange = true; // false takes the two renames, as where RENAME_EXCHANGE is refused
    std::function<void(SwitchMoment)> atMoment;
};

struct SwitchResult {
    bool switched = false;
    std::string error;      // why not switched; the old version is then in place
    bool oldRemoved = false; // false leaves the old version for RecoverInterruptedSwitch
};

// Exchanges `game` with its staging folder, which the caller has checked whole.
SwitchResult SwitchToStaged(const std::filesystem::path &game, const SwitchOptions &options = {});

// Run before anything reads the game folder (at start, before an update): finishes or undoes
// what a killed switch or assembly left. Afterwards `game` holds one whole version, and no
// staging or previous folder is left. Returns false when a leftover could not be removed.
bool RecoverInterruptedSwitch(const std::filesystem::path &game);
