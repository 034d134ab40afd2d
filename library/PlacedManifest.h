// The manifest written when an install or an update has been placed: an install's archive
// describes the whole game, an update's files are merged into the manifest already there.
#pragma once

#include "library/GameManifest.h"

#include <filesystem>

struct ArchivePlan;

// Blocks. When the manifest cannot be written, the one there goes too (it would describe
// files that were just replaced); the first verify then makes it anew. False then.
bool RecordPlacedManifest(const std::filesystem::path &gameFolder, const ArchivePlan &plan,
                          const ManifestArchive &archive, bool update);
