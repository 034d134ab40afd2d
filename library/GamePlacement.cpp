#include "library/GamePlacement.h"

#include "platform/PathInside.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

PlacementFailure PathFailed(const fs::path &path, const std::error_code &error)
{
    return {PlacementFault::PathFailed, path.string(), error.value()};
}

// Makes `folder` a real folder: an existing link or file in its place is removed first.
std::optional<PlacementFailure> EnsureRealFolder(const fs::path &folder)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_directory(status))
        return std::nullopt;
    if (fs::exists(status) || fs::is_symlink(status)) {
        if (!fs::remove(folder, error) && error)
            return PathFailed(folder, error);
    }
    if (!fs::create_directory(folder, error) && error)
        return PathFailed(folder, error);
    fs::permissions(folder, fs::perms(0755), error);
    return error ? std::optional(PathFailed(folder, error)) : std::nullopt;
}

constexpr std::string_view StagingMark = ".staging-";
constexpr std::size_t StagingSuffixLength = 6; // mkdtemp's XXXXXX

// ".<Folder>.staging-XXXXXX"; with a folder name, only that game's.
bool IsStagingName(const std::string &name, std::string_view folderName = {})
{
    const std::size_t tail = StagingMark.size() + StagingSuffixLength;
    if (name.size() <= 1 + tail || name[0] != '.' || name.compare(name.size() - tail, StagingMark.size(), StagingMark) != 0)
        return false;
    return folderName.empty() || std::string_view(name).substr(1, name.size() - 1 - tail) == folderName;
}

// Removes the matching staging folders; links and files of such a name are not ours.
void RemoveStagingFolders(const fs::path &gamesFolder, std::string_view folderName)
{
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(gamesFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (IsStagingName(it->path().filename().string(), folderName) && it->is_directory(ignored)
            && !it->is_symlink(ignored))
            stale.push_back(it->path());
    }
    for (const fs::path &folder : stale) {
        std::error_code ignored;
        fs::remove_all(folder, ignored); // removes links inside, never what they point at
    }
}

std::optional<PlacementFailure> Merge(const fs::path &staging, const fs::path &gameFolder)
{
    if (auto error = EnsureRealFolder(gameFolder))
        return error;
    std::error_code error;
    std::vector<fs::directory_entry> staged;
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end; it.increment(error))
        staged.push_back(*it); // folders come before their contents
    if (error)
        return PathFailed(staging, error);

    for (const fs::directory_entry &entry : staged) {
        const fs::path target = gameFolder / entry.path().lexically_relative(staging);
        if (!IsPathInside(target, gameFolder))
            return PlacementFailure{PlacementFault::OutsideGameFolder, target.string(), 0};
        if (entry.is_directory(error)) {
            if (auto failure = EnsureRealFolder(target))
                return failure;
            continue;
        }
        // A folder where the new file belongs goes first; remove_all never follows links.
        std::error_code missing;
        if (fs::is_directory(fs::symlink_status(target, missing)) && fs::remove_all(target, error) == 0 && error)
            return PathFailed(target, error);
        fs::rename(entry.path(), target, error); // replaces a file or a link, never its target
        if (error)
            return PathFailed(target, error);
    }
    fs::remove_all(staging, error);
    return std::nullopt;
}

} // namespace

namespace GamePlacement {

std::optional<PlacementFailure> MakeStaging(const fs::path &gamesFolder, const std::string &folderName, fs::path &staging)
{
    std::error_code error;
    fs::create_directories(gamesFolder, error);
    if (error)
        return PathFailed(gamesFolder, error);
    // Staging folders of this game left by a run that crashed are ours to clear; only one
    // launcher runs at a time, so none of them is in use.
    RemoveStagingFolders(gamesFolder, folderName);
    std::string pattern = (gamesFolder / ("." + folderName + std::string(StagingMark) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return PlacementFailure{PlacementFault::StagingNotMade, {}, errno};
    staging = pattern;
    return std::nullopt;
}

void RemoveStaleStaging(const fs::path &gamesFolder)
{
    RemoveStagingFolders(gamesFolder, {});
}

std::optional<PlacementFailure> MoveIntoPlace(const fs::path &staging, const fs::path &gameFolder)
{
    std::error_code error;
    fs::permissions(staging, fs::perms(0755), error);
    const fs::file_status status = fs::symlink_status(gameFolder, error);
    if (!fs::is_directory(status)) {
        if (fs::exists(status) || fs::is_symlink(status))
            fs::remove(gameFolder, error); // a stray file or link where the game belongs
        fs::rename(staging, gameFolder, error);
        return error ? std::optional(PathFailed(gameFolder, error)) : std::nullopt;
    }
    return Merge(staging, gameFolder);
}

} // namespace GamePlacement
