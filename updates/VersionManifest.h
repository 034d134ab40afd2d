// What a published version of a game holds: every file's path, size, CRC-32, SHA-256 and
// mode. The service writes it beside the version's archives; a patch carries the target's.
//
// Text, one file a line, sorted by path (bytewise), so that a version has one spelling:
//   quorvel-version-manifest 1
//   version 1.1.0.0
//   files 2
//   755 16384 1c291ca3 <64 lower-case hex digits> Game.exe
//   644 12 0d4a1185 <...> data/levels.pak
#pragma once

#include "updates/FileDigest.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VersionFile {
    std::string path; // '/'-separated, relative, checked like an archive entry name
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
    Sha256Digest sha256{};
    std::uint32_t mode = 0644; // permission bits only
    bool operator==(const VersionFile &) const = default;
};

struct VersionManifest {
    std::string version;
    std::vector<VersionFile> files; // sorted by path, no path twice

    const VersionFile *find(std::string_view path) const;
    bool operator==(const VersionManifest &) const = default;
};

// Bounds of what a parser accepts from outside.
inline constexpr std::size_t MaxVersionFiles = 1'000'000;
inline constexpr std::uint64_t MaxVersionFileSize = std::uint64_t(1) << 42; // 4 TiB
inline constexpr std::uint64_t MaxVersionTotalSize = std::uint64_t(1) << 44;

std::string WriteVersionManifest(const VersionManifest &manifest);
// Nothing (and *error says why) for text that is not exactly a manifest as written above:
// a bad header, count or field, a refused name, a path twice or out of order, a file where
// another file's folder would be, sizes beyond the bounds.
std::optional<VersionManifest> ParseVersionManifest(std::string_view text, std::string *error = nullptr);

// The manifest of the regular files below `folder` (links and other kinds refused: a
// published version holds files only). Throws std::runtime_error with the reason.
VersionManifest ManifestOfFolder(const std::filesystem::path &folder, const std::string &version);
