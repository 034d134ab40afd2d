// Moving an extracted game from its staging folder into Games/<Folder>.
//
// The staging folder ("Games/.<Folder>.staging-XXXXXX") sits beside the game folder, on the
// same file system, so every move is a rename. Installing into a missing folder is one
// rename: the game appears whole or not at all. Updating an existing folder replaces its
// files one by one, each replacement atomic (a running game keeps the old file open); the
// update as a whole is not atomic, but every byte has been extracted and checked before the
// first file is replaced, so a damaged archive or a full disk leaves the old game as it was.
#pragma once

#include "library/ExtractionFailure.h"

#include <filesystem>
#include <optional>

namespace GamePlacement {

// Makes a fresh, private staging folder beside gamesFolder/folderName, after removing the
// ones an interrupted earlier run of this game left behind.
std::optional<PlacementFailure> MakeStaging(const std::filesystem::path &gamesFolder, const std::string &folderName,
                                   std::filesystem::path &staging);

// Removes the staging folders of every game that an extraction killed mid-way left in
// gamesFolder. Only real folders named like a staging folder go; a link of that name is left
// alone and nothing is followed through one. Blocks: run it off the UI thread, before any
// extraction of this launcher has started.
void RemoveStaleStaging(const std::filesystem::path &gamesFolder);

// Puts the staged files at gameFolder: a rename when it does not exist, else a merge over
// it in which staged files replace existing ones and files the archive does not hold stay.
// A link or file where the game folder or one of its folders belongs is replaced by a real
// folder, so nothing is written through a link. The staging folder is gone afterwards.
std::optional<PlacementFailure> MoveIntoPlace(const std::filesystem::path &staging, const std::filesystem::path &gameFolder);

} // namespace GamePlacement
