#include "library/GamePlacement.h"

#include "platform/PathInside.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace {

QString ErrorText(const fs::path &path, const std::error_code &error)
{
    return QStringLiteral("%1: %2").arg(QString::fromStdString(path.string()),
                                         QString::fromStdString(error.message()));
}

// Makes `folder` a real folder: an existing link or file in its place is removed first.
std::optional<QString> EnsureRealFolder(const fs::path &folder)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_directory(status))
        return std::nullopt;
    if (fs::exists(status) || fs::is_symlink(status)) {
        if (!fs::remove(folder, error) && error)
            return ErrorText(folder, error);
    }
    if (!fs::create_directory(folder, error) && error)
        return ErrorText(folder, error);
    fs::permissions(folder, fs::perms(0755), error);
    return error ? std::optional(ErrorText(folder, error)) : std::nullopt;
}

std::optional<QString> Merge(const fs::path &staging, const fs::path &gameFolder)
{
    if (auto error = EnsureRealFolder(gameFolder))
        return error;
    std::error_code error;
    std::vector<fs::directory_entry> staged;
    for (fs::recursive_directory_iterator it(staging, error), end; !error && it != end; it.increment(error))
        staged.push_back(*it); // folders come before their contents
    if (error)
        return ErrorText(staging, error);

    for (const fs::directory_entry &entry : staged) {
        const fs::path target = gameFolder / entry.path().lexically_relative(staging);
        if (!IsPathInside(target, gameFolder))
            return QStringLiteral("%1 lies outside the game folder").arg(QString::fromStdString(target.string()));
        if (entry.is_directory(error)) {
            if (auto failure = EnsureRealFolder(target))
                return failure;
            continue;
        }
        // A folder where the new file belongs goes first; remove_all never follows links.
        std::error_code missing;
        if (fs::is_directory(fs::symlink_status(target, missing)) && fs::remove_all(target, error) == 0 && error)
            return ErrorText(target, error);
        fs::rename(entry.path(), target, error); // replaces a file or a link, never its target
        if (error)
            return ErrorText(target, error);
    }
    fs::remove_all(staging, error);
    return std::nullopt;
}

} // namespace

namespace GamePlacement {

std::optional<QString> MakeStaging(const fs::path &gamesFolder, const std::string &folderName, fs::path &staging)
{
    std::error_code error;
    fs::create_directories(gamesFolder, error);
    if (error)
        return ErrorText(gamesFolder, error);
    // Staging folders of this game left by a run that crashed are ours to clear; only one
    // launcher runs at a time, so none of them is in use.
    const std::string stagingPrefix = "." + folderName + ".staging-";
    for (fs::directory_iterator it(gamesFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->path().filename().string().starts_with(stagingPrefix) && it->is_directory(ignored)
            && !it->is_symlink(ignored))
            fs::remove_all(it->path(), ignored);
    }
    std::string pattern = (gamesFolder / (stagingPrefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return QStringLiteral("the staging folder cannot be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    staging = pattern;
    return std::nullopt;
}

std::optional<QString> MoveIntoPlace(const fs::path &staging, const fs::path &gameFolder)
{
    std::error_code error;
    fs::permissions(staging, fs::perms(0755), error);
    const fs::file_status status = fs::symlink_status(gameFolder, error);
    if (!fs::is_directory(status)) {
        if (fs::exists(status) || fs::is_symlink(status))
            fs::remove(gameFolder, error); // a stray file or link where the game belongs
        fs::rename(staging, gameFolder, error);
        return error ? std::optional(ErrorText(gameFolder, error)) : std::nullopt;
    }
    return Merge(staging, gameFolder);
}

} // namespace GamePlacement
