// Small game folders for the update tests: files written from a table, and the folder read
// back the same way, so that a test compares whole folders.
#pragma once

#include "updates/PatchFormat.h"

#include <filesystem>
#include <map>
#include <string>

struct TreeFile {
    std::string bytes;
    unsigned mode = 0644;
    bool operator==(const TreeFile &) const = default;
};
using Tree = std::map<std::string, TreeFile>;

void WriteTree(const std::filesystem::path &folder, const Tree &tree);
// Every regular file below folder (links are not followed).
Tree ReadTree(const std::filesystem::path &folder);
// Bytes that differ with the seed and never repeat.
std::string Pattern(std::size_t size, unsigned seed);

// A folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The patch from `from` to `to`, written by the service's writer from two folders, and the
// manifest of `from` that reading it needs.
struct WrittenPatch {
    std::string bytes;
    VersionManifest base;
};
WrittenPatch PatchBetween(const ScratchFolder &scratch, const Tree &from, const std::string &fromVersion,
                         const Tree &to, const std::string &toVersion);
