#include "GameTree.h"

#include "updates/PatchWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

void WriteTree(const fs::path &folder, const Tree &tree)
{
    for (const auto &[path, file] : tree) {
        fs::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary | std::ios::trunc) << file.bytes;
        fs::permissions(folder / path, fs::perms(file.mode));
    }
}

Tree ReadTree(const fs::path &folder)
{
    Tree tree;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        std::ostringstream bytes;
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        tree[entry.path().lexically_relative(folder).generic_string()] = {bytes.str(), unsigned(info.st_mode & 0777)};
    }
    return tree;
}

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char &c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quorvel-updates-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

WrittenPatch PatchBetween(const ScratchFolder &scratch, const Tree &from, const std::string &fromVersion,
                         const Tree &to, const std::string &toVersion)
{
    const fs::path fromFolder = scratch.path() / ("build-" + fromVersion), toFolder = scratch.path() / ("build-" + toVersion);
    fs::remove_all(fromFolder);
    fs::remove_all(toFolder);
    fs::create_directories(fromFolder);
    fs::create_directories(toFolder);
    WriteTree(fromFolder, from);
    WriteTree(toFolder, to);
    const VersionManifest base = ManifestOfFolder(fromFolder, fromVersion);
    const VersionManifest target = ManifestOfFolder(toFolder, toVersion);
    const fs::path patchFile = scratch.path() / "patch";
    WritePatch({base, fromFolder}, {target, toFolder}, patchFile, 3);
    std::ostringstream bytes;
    bytes << std::ifstream(patchFile, std::ios::binary).rdbuf();
    return {bytes.str(), base};
}
