#include "library/StagedReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StagedReplacement::StagedReplacement(int gameFolderFd, int stagingFd) : GameFd(gameFolderFd), StagingFd(stagingFd) {}

bool StagedReplacement::MoveAside(const std::shared_ptr<PosixFile::Fd> &folder, const std::string &name)
{
    const std::string aside = "aside-" + std::to_string(Asides++);
    if (::renameat(folder->get(), name.c_str(), StagingFd, aside.c_str()) != 0)
        return false;
    Steps.push_back({Kind::MovedAside, folder, name, aside});
    return true;
}

bool StagedReplacement::Place(const std::string &stagedName, const std::string &relative, unsigned mode)
{
    auto folder = std::make_shared<PosixFile::Fd>(::fcntl(GameFd, F_DUPFD_CLOEXEC, 0));
    std::size_t start = 0;
    for (std::size_t slash; folder->isOpen() && (slash = relative.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        struct stat info {};
        const bool there = ::fstatat(folder->get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && !S_ISDIR(info.st_mode) && !MoveAside(folder, part))
            return false;
        if (!there || !S_ISDIR(info.st_mode)) {
            if (::mkdirat(folder->get(), part.c_str(), 0755) != 0)
                return false;
            Steps.push_back({Kind::MadeFolder, folder, part, {}});
        }
        folder = std::make_shared<PosixFile::Fd>(
            ::openat(folder->get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!folder->isOpen())
        return false;
    const std::string leaf = relative.substr(start);
    struct stat info {};
    if (::fstatat(folder->get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !MoveAside(folder, leaf))
        return false;
    if (::fchmodat(StagingFd, stagedName.c_str(), mode, 0) != 0
        || ::renameat(StagingFd, stagedName.c_str(), folder->get(), leaf.c_str()) != 0)
        return false;
    Steps.push_back({Kind::Placed, folder, leaf, stagedName});
    return true;
}

void StagedReplacement::Undo()
{
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
        const int folder = step->Folder->get();
        switch (step->What) {
        case Kind::Placed:
            ::renameat(folder, step->Name.c_str(), StagingFd, step->InStaging.c_str());
            break;
        case Kind::MovedAside:
            ::renameat(StagingFd, step->InStaging.c_str(), folder, step->Name.c_str());
            break;
        case Kind::MadeFolder:
            ::unlinkat(folder, step->Name.c_str(), AT_REMOVEDIR);
            break;
        }
    }
    Steps.clear();
}
