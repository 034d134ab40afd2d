// The version note that our build writes into Linux programs (the launcher, the sample
// games), read back by FileVersionText. It is a standard ELF note in its own section:
//
//   section ".note.quorvel.version", type SHT_NOTE, 4-byte aligned
//   namesz  u32 = 8            ("Quorvel" and its terminating NUL)
//   descsz  u32 = 8
//   type    u32 = 0x51560001   ("QV", layout 1)
//   name    "Quorvel\0"
//   desc    u16 major, u16 minor, u16 patch, u16 build
//
// All fields use the byte order of the ELF file (little-endian on x86-64).
#pragma once

#include <cstdint>

namespace VersionNote {
inline constexpr std::uint32_t Type = 0x51560001u;
inline constexpr char Name[8] = "Quorvel";
inline constexpr const char *SectionName = ".note.quorvel.version";

struct Layout {
    std::uint32_t namesz;
    std::uint32_t descsz;
    std::uint32_t type;
    char name[8];
    std::uint16_t parts[4];
};
static_assert(sizeof(Layout) == 28);
} // namespace VersionNote

// Place once in one source file of a program.
#define QUORVEL_VERSION_NOTE(major, minor, patch, build)                                     \
    extern "C" __attribute__((section(".note.quorvel.version"), used, aligned(4)))          \
    const VersionNote::Layout quorvel_version_note = {                                       \
        8, 8, VersionNote::Type, {'Q', 'u', 'o', 'r', 'v', 'e', 'l', '\0'},                  \
        {(major), (minor), (patch), (build)}};
