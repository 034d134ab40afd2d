#include "library/GameRecord.h"

#include "platform/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace GameRecord {

fs::path Folder(const fs::path &gameFolder)
{
    return gameFolder / FolderName;
}

fs::path ManifestFile(const fs::path &gameFolder)
{
    return Folder(gameFolder) / "manifest";
}

fs::path PlaytimeFile(const fs::path &gameFolder)
{
    return Folder(gameFolder) / "playtime";
}

bool IsRecordPath(std::string_view relativePath)
{
    return relativePath.starts_with(FolderName)
        && (relativePath.size() == FolderName.size() || relativePath[FolderName.size()] == '/');
}

bool ReadRecordFile(const fs::path &path, std::int64_t maxBytes, std::string &text)
{
    PosixFile::Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return false;
    text.assign(std::size_t(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

bool WriteRecordFile(const fs::path &gameFolder, const fs::path &path, std::string_view text)
{
    const fs::path folder = Folder(gameFolder);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(folder.c_str(), 0700) != 0)
            return false;
    } else if (!S_ISDIR(info.st_mode)) {
        return false; // something planted in the record's place is not written through
    }
    PosixFile::removeInterruptedReplacements(QString::fromStdString(path.string()));
    return PosixFile::replaceFile(QString::fromStdString(path.string()), QByteArrayView(text.data(), qsizetype(text.size())),
                                  0600);
}

std::variant<GameManifest, ManifestLoadFailure> LoadManifest(const fs::path &gameFolder)
{
    const fs::path path = ManifestFile(gameFolder);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT)
        return ManifestLoadFailure{LoadFault::Missing, {}};
    std::string text;
    if (!ReadRecordFile(path, MaxManifestBytes, text))
        return ManifestLoadFailure{LoadFault::Unreadable, {}};
    auto read = ReadManifest(text);
    if (auto *refusal = std::get_if<ManifestRefusal>(&read))
        return ManifestLoadFailure{LoadFault::Refused, *refusal};
    return std::get<GameManifest>(std::move(read));
}

bool SaveManifest(const fs::path &gameFolder, const GameManifest &manifest)
{
    return WriteRecordFile(gameFolder, ManifestFile(gameFolder), WriteManifest(manifest));
}

bool ForgetManifest(const fs::path &gameFolder)
{
    const fs::path path = ManifestFile(gameFolder);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace GameRecord
