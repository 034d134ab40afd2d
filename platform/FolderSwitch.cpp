#include "platform/FolderSwitch.h"

#include "platform/PosixFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

fs::path Beside(const fs::path &game, const char *suffix)
{
    fs::path path = game.lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    return path += suffix;
}

bool Exchange(const fs::path &a, const fs::path &b)
{
    // glibc 2.36 declares renameat2 in <stdio.h>; RENAME_EXCHANGE comes from <linux/fs.h>.
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Written files reach the disk before the folder that holds them is switched in.
void SyncFileSystemOf(const fs::path &folder)
{
    const PosixFile::Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::syncfs(fd.get());
}

void Tell(const SwitchOptions &options, SwitchMoment moment)
{
    if (options.atMoment)
        options.atMoment(moment);
}

bool RemoveIfThere(const fs::path &folder)
{
    std::error_code error;
    fs::remove_all(folder, error);
    return !error;
}

} // namespace

fs::path StagingFolderOf(const fs::path &game)
{
    return Beside(game, ".staging");
}

fs::path PreviousFolderOf(const fs::path &game)
{
    return Beside(game, ".previous");
}

SwitchResult SwitchToStaged(const fs::path &game, const SwitchOptions &options)
{
    const fs::path staging = StagingFolderOf(game), previous = PreviousFolderOf(game);
    SwitchResult result;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(staging, error)) || !fs::is_directory(fs::symlink_status(game, error))) {
        result.error = "no staged version beside " + game.string();
        return result;
    }
    SyncFileSystemOf(staging);
    Tell(options, SwitchMoment::Synced);
    fs::path old = staging;
    if (options.exchange && Exchange(staging, game)) {
        Tell(options, SwitchMoment::Exchanged);
    } else if (options.exchange && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        result.error = game.string() + ": " + std::strerror(errno);
        return result;
    } else {
        if (!RemoveIfThere(previous) || ::rename(game.c_str(), previous.c_str()) != 0) {
            result.error = game.string() + ": " + std::strerror(errno);
            return result;
        }
        Tell(options, SwitchMoment::OldMovedAside);
        if (::rename(staging.c_str(), game.c_str()) != 0) {
            result.error = game.string() + ": " + std::strerror(errno);
            ::rename(previous.c_str(), game.c_str());
            return result;
        }
        Tell(options, SwitchMoment::NewInPlace);
        old = previous;
    }
    result.switched = true;
    result.oldRemoved = RemoveIfThere(old);
    return result;
}

bool RecoverInterruptedSwitch(const fs::path &game)
{
    const fs::path staging = StagingFolderOf(game), previous = PreviousFolderOf(game);
    std::error_code error;
    // Killed between the two renames: the old version goes back; the new one was never in place.
    if (!fs::exists(fs::symlink_status(game, error)) && fs::is_directory(fs::symlink_status(previous, error)))
        ::rename(previous.c_str(), game.c_str());
    // Whatever else is left beside the game is a version not in use: an assembly cut short, or
    // the old version after a switch.
    return RemoveIfThere(staging) && RemoveIfThere(previous);
}
