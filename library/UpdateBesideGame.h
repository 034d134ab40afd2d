// An update archive's extracted files put in place in one step: the installed game linked
// beside it (GameRecord's files copied: the two folders must not share what the launcher
// rewrites), the extracted files merged over that copy by renames (never written through a
// link into an installed file), the record written there, then the two folders exchanged
// (platform/FolderSwitch.h). A kill at any moment leaves the old version or the new one
// whole; a failure leaves the old one as it was. The archive may hold only the changed files,
// so nothing of the installed game is removed. Blocks: run it off the UI thread.
#pragma once

#include "library/ExtractionFailure.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Every entry of `from` in `to`: files hard linked (copied where the file system refuses a
// link, and the record's always copied), symbolic links as links, folders made. False (and
// `error` says why) when one cannot be made.
bool MirrorGameFolder(const std::filesystem::path &from, const std::filesystem::path &to, std::string &error);

// Merges `extracted` over a linked copy of `game`, calls `record` with the copy's folder,
// and switches the copy in. Nothing on success, else why it failed (the old game in place).
std::optional<PlacementFailure> UpdateBesideGame(const std::filesystem::path &extracted, const std::filesystem::path &game,
                                        const std::function<void(const std::filesystem::path &)> &record);
