// Writes the patch from one kept version of a game to another (the service's side).
#pragma once

#include "updates/VersionManifest.h"

#include <filesystem>

struct PatchSource {
    const VersionManifest &manifest;
    std::filesystem::path folder; // holds exactly the manifest's files
};

// zstd's level for the payloads: a version is published once and fetched by every player.
inline constexpr int DefaultPatchLevel = 19;

// Writes the patch from `base` to `target` at `patchFile` (replaced whole or not at all): per
// changed file a zstd delta against the old file, new files compressed, removed files listed,
// and the target's manifest. Throws std::runtime_error with the reason.
void WritePatch(const PatchSource &base, const PatchSource &target, const std::filesystem::path &patchFile,
                int level = DefaultPatchLevel);
