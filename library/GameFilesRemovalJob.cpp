#include "library/GameFilesRemovalJob.h"

#include "library/GameFileCheck.h"
#include "library/GameRecord.h"
#include "platform/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

std::string Parent(const std::string &relative)
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string Leaf(const std::string &relative)
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

// The folder `relative` of the game (its own fd for ""), opened without following a link.
PosixFile::Fd OpenFolder(int gameFd, const std::string &relative)
{
    if (relative.empty())
        return PosixFile::Fd(::fcntl(gameFd, F_DUPFD_CLOEXEC, 0));
    PosixFile::Fd fd(OpenBeneath(gameFd, relative));
    struct stat info {};
    if (fd.isOpen() && (::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        fd.reset();
        errno = ENOTDIR;
    }
    return fd;
}

// Removes a game file's name: a regular file or a link in its place; true when none is left
// there (a folder in its place is not the game's file and stays).
bool RemoveGameFile(int gameFd, const std::string &relative)
{
    const PosixFile::Fd folder = OpenFolder(gameFd, Parent(relative));
    if (!folder.isOpen())
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == EXDEV; // not below real folders
    const std::string leaf = Leaf(relative);
    struct stat info {};
    if (::fstatat(folder.get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(info.st_mode))
        return true;
    return ::unlinkat(folder.get(), leaf.c_str(), 0) == 0;
}

} // namespace

int CountPlayersFiles(const fs::path &gameFolder, const GameManifest &manifest)
{
    std::unordered_set<std::string> game;
    for (const ManifestFile &file : manifest.Files)
        game.insert(file.Path);
    int count = 0;
    std::error_code error;
    // Links are not followed: the iterator lists a link as one entry and does not enter it.
    for (fs::recursive_directory_iterator it(gameFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(gameFolder).generic_string();
        if (GameRecord::IsRecordPath(relative)) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code ignored;
        if (!it->is_symlink(ignored) && it->is_directory(ignored))
            continue;
        if (!game.count(relative))
            ++count;
    }
    return count;
}

GameFilesRemovalJob::GameFilesRemovalJob(fs::path gameFolder, GameManifest manifest, QObject *parent)
    : BackgroundJob(parent), GameFolder(std::move(gameFolder)), Manifest(std::move(manifest))
{
}

void GameFilesRemovalJob::Begin()
{
    RunInBackground([this, mail = Mailbox(), folder = GameFolder, manifest = Manifest] {
        int removed = 0;
        std::string failed;
        int osError = 0;
        const PosixFile::Fd game(OpenGameFolder(folder));
        if (game.isOpen()) {
            std::set<std::string, std::greater<>> folders; // deepest first: "a/b" before "a"
            for (const ManifestFile &file : manifest.Files) {
                if (!RemoveGameFile(game.get(), file.Path)) {
                    failed = file.Path;
                    osError = errno;
                    break;
                }
                ++removed;
                for (std::string parent = Parent(file.Path); !parent.empty(); parent = Parent(parent))
                    folders.insert(parent);
            }
            if (failed.empty()) {
                std::error_code ignored;
                fs::remove_all(GameRecord::Folder(folder), ignored); // never follows a link inside
                for (const std::string &relative : folders) {
                    const PosixFile::Fd above = OpenFolder(game.get(), Parent(relative));
                    if (above.isOpen())
                        ::unlinkat(above.get(), Leaf(relative).c_str(), AT_REMOVEDIR); // only an empty one goes
                }
            }
        }
        if (failed.empty())
            ::rmdir(folder.c_str()); // the game folder too, when nothing of the player's is left
        mail.Post([this, removed, failed, osError] {
            Removed = removed;
            Failed = failed;
            if (!failed.empty())
                Why = RemovalFailure{RemovalFault::NotRemoved, QString::fromStdString((GameFolder / failed).string()),
                                     QString::fromStdString(GameFolder.string()), osError};
            Finish(failed.empty() ? JobEnd::Succeeded : JobEnd::Failed);
        });
    });
}
