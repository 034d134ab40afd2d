// One file of a version being assembled in a staging folder, written only after its bytes
// are known to be the target manifest's.
#pragma once

#include "updates/VersionManifest.h"

#include <filesystem>
#include <string>
#include <string_view>

enum class StagedFileOutcome {
    Written,
    Mismatch,    // the bytes are not the target's (a bad payload, or an installed file changed)
    WriteFailed, // the staging folder's disk refused (full, limit, permissions)
};

struct StagedFileResult {
    StagedFileOutcome outcome = StagedFileOutcome::Written;
    std::string error; // for WriteFailed
};

// Decodes the zstd `frame` (with `reference` as its prefix when not empty) into `staged`,
// which must not exist: its space is reserved first, so a full disk fails before a byte, and
// the result must have the target's size and SHA-256. Nothing stays at `staged` unless Written.
StagedFileResult WriteDecodedFile(const std::filesystem::path &staged, std::string_view frame,
                                  std::string_view reference, const VersionFile &target);

// Puts the installed file at `staged`: a hard link when the mode is the same and the file
// system allows one, otherwise a copy. Mismatch when it is missing, not a regular file or of
// another size. Its bytes are not read here: the caller checks the staged file afterwards
// (FilesNotAsInManifest), which reads exactly what the new version will hold, link or copy.
StagedFileResult PlaceInstalledFile(const std::filesystem::path &installed, const std::filesystem::path &staged,
                                    const VersionFile &target);
