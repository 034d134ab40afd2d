// A patch from one version of a game to the next, as the service publishes it and the
// launcher fetches it like any download:
//   "QVPATCH1"
//   u16 length + base version, u16 length + target version
//   u32 length + the target's version manifest (text, see VersionManifest.h), as one zstd
//       frame that names its size, made with the base version's manifest text as its
//       reference: a game of thousands of files has a manifest of hundreds of KB, mostly
//       digests, and the lines of unchanged files then cost next to nothing
//   u32 count of changes, each: u8 kind, u16 length + path,
//       for a delta: u64 size + 32-byte SHA-256 of the file it applies to,
//       u64 length of its payload
//   the payloads, in the order of the changes, and nothing after them.
// Integers are little-endian. A delta is a zstd frame made with the old file as its
// reference; a whole file is a plain zstd frame; a removal has no payload. Target files no
// change names are unchanged: taken from the installed version.
#pragma once

#include "updates/VersionManifest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PatchChangeKind : std::uint8_t { Delta = 1, Whole = 2, Removed = 3 };

struct PatchChange {
    PatchChangeKind kind = PatchChangeKind::Whole;
    std::string path;
    std::uint64_t baseSize = 0;   // Delta only
    Sha256Digest baseSha256{};    // Delta only
    std::string_view payload;     // into the patch's bytes
};

struct Patch {
    std::string baseVersion;
    VersionManifest target;
    std::vector<PatchChange> changes;
};

inline constexpr std::string_view PatchMagic = "QVPATCH1";
// zstd's bounds of a frame's window on 64-bit systems: a delta of a file of up to 1 GiB
// refers to all of its old file; the decoder accepts any window, it writes into the file.
inline constexpr int MinPatchWindowLog = 10;
inline constexpr int MaxPatchWindowLog = 31;
// The zstd window log that lets a frame of `size` bytes refer to all of a reference of
// `referenceSize` bytes before it.
int PatchWindowLog(std::uint64_t referenceSize, std::uint64_t size);

// Bounds of the target manifest in a patch: its text, and its text over its frame and the
// base manifest together (a frame claiming far more is refused before it is decoded).
inline constexpr std::uint64_t MaxPatchManifestText = std::uint64_t(256) << 20;
inline constexpr std::uint64_t MaxPatchManifestRatio = 64;

// The head of a patch (everything before the payloads) for these changes, whose payloads
// have the given lengths; the payloads follow it in the same order.
std::string WritePatchHead(const VersionManifest &base, const VersionManifest &target,
                           const std::vector<PatchChange> &changes, const std::vector<std::uint64_t> &payloadLengths);

// Nothing (and *error says why) unless `bytes` is exactly a patch: bounded lengths and
// counts, versions of four numbers, a valid target manifest, every path checked like an
// archive entry, a path changed at most once, deltas and whole files only for paths of the
// target, removals only for paths not in it, payloads that fill the rest exactly. The
// payloads point into `bytes`, which must outlive the patch. `base` is the manifest of the
// version the patch is from (the launcher keeps the installed version's, the service serves
// every version's); a patch from another version is refused.
std::optional<Patch> ParsePatch(std::string_view bytes, const VersionManifest &base, std::string *error = nullptr);

// The version a patch is from, read from its head alone: which base manifest it needs.
std::optional<std::string> PatchBaseVersion(std::string_view bytes);
