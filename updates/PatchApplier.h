// Builds the next version of an installed game in a staging folder from the installed folder
// and a patch; the installed folder is only read. The caller then fetches what the patch could
// not build, checks the staging folder whole and switches it in (platform/FolderSwitch.h).
#pragma once

#include "updates/PatchFormat.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct PatchApplication {
    enum class Outcome {
        Built,       // staging holds every target file but filesToFetch, each checked against the
                     // target's size and SHA-256, and the player's files
        WrongBase,   // the patch is from another version than the installed one
        BadPatch,    // a payload did not give the target's bytes
        WriteFailed, // the staging folder's disk refused; nothing of it is left
        Cancelled,
    };
    Outcome outcome = Outcome::Built;
    // Target files the installed folder could not give: changed or removed by the player since
    // install (a delta's base check failed, or an unchanged file is not the target's). The
    // caller fetches each (by range from the update archive) into the staging folder.
    std::vector<std::string> filesToFetch;
    std::string error;
};

// `keepGoing` is told the target bytes placed so far and stops the work by returning false.
// Files of the installed folder that no manifest holds (neither the target nor the patch's
// removals) are carried over into the staging folder. Any leftover staging folder is replaced.
PatchApplication ApplyPatch(const Patch &patch, std::string_view installedVersion,
                            const std::filesystem::path &installed, const std::filesystem::path &staging,
                            const std::function<bool(std::uint64_t)> &keepGoing = {});

// The files `files` (indices into manifest.files) that `folder` does not hold with their size,
// SHA-256 and mode, in manifest order; read on `workers` threads, opened beneath `folder`
// without following any link. A true `stop` leaves the files not yet read among the wrong
// ones. What a caller checks after fetching the files the patch left out, before the switch.
std::vector<std::string> FilesNotAsInManifest(const VersionManifest &manifest, const std::filesystem::path &folder,
                                              const std::vector<std::size_t> &files, int workers,
                                              const std::atomic<bool> &stop);
// The same for every file of the manifest, on the cores there are.
std::vector<std::string> FilesNotAsInManifest(const VersionManifest &manifest, const std::filesystem::path &folder);
