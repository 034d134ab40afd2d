// The launcher's record of one installed game: its manifest and its playtime, in a folder of
// the launcher's own inside the game's folder (Games/<Folder>/.quorvel-record/). Kept there,
// the record goes wherever the game goes: a Delete, or the player removing the folder by
// hand, leaves no record of a game that is not there; a Delete that keeps the player's files
// removes it with the game's files. It is never one of the game's files nor the player's:
// manifests, verify and the count of the player's files pass it by. Every function blocks on
// the disk: call them off the UI thread.
#pragma once

#include "library/GameManifest.h"

#include <filesystem>
#include <string_view>
#include <variant>

namespace GameRecord {

constexpr std::string_view FolderName = ".quorvel-record";

std::filesystem::path Folder(const std::filesystem::path &gameFolder);
std::filesystem::path ManifestFile(const std::filesystem::path &gameFolder);
std::filesystem::path PlaytimeFile(const std::filesystem::path &gameFolder);
// True for a relative path of the game folder that lies in the record (or is it).
bool IsRecordPath(std::string_view relativePath);

enum class LoadFault {
    Missing,    // no manifest: a game installed before manifests, or none at all
    Unreadable, // the file is there but cannot be read (or is not a regular file)
    Refused,    // its text is not a manifest (see Refusal)
};
struct ManifestLoadFailure {
    LoadFault Fault = LoadFault::Missing;
    ManifestRefusal Refusal; // when Refused
};

std::variant<GameManifest, ManifestLoadFailure> LoadManifest(const std::filesystem::path &gameFolder);
// Replaces the manifest whole or not at all (see PosixFile::replaceFile); false when it could
// not be written, the old one then stays as it was.
bool SaveManifest(const std::filesystem::path &gameFolder, const GameManifest &manifest);
// Removes the manifest; true when none is left.
bool ForgetManifest(const std::filesystem::path &gameFolder);

// The record's file at `path` (a link is not followed), at most `maxBytes`; false when it
// cannot be read or is longer.
bool ReadRecordFile(const std::filesystem::path &path, std::int64_t maxBytes, std::string &text);
// Writes a record file atomically, making the record folder (never through a link).
bool WriteRecordFile(const std::filesystem::path &gameFolder, const std::filesystem::path &path,
                     std::string_view text);

} // namespace GameRecord
