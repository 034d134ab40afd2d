#include "library/PlayerFolders.h"

#include "catalog/ServiceConstants.h"
#include "download/PartialDownload.h"
#include "platform/PathInside.h"

namespace fs = std::filesystem;

PlayerFolders::PlayerFolders(const fs::path &root) : Base(fs::absolute(root).lexically_normal())
{
    if (Base.has_relative_path() && !Base.has_filename())
        Base = Base.parent_path(); // "/a/b/" -> "/a/b": joined names then compare alike
}

PlayerFolders PlayerFolders::FromCurrentDirectory()
{
    return PlayerFolders(fs::current_path());
}

fs::path PlayerFolders::Games() const
{
    return Base / ServiceConstants::GamesFolder;
}

fs::path PlayerFolders::Temp() const
{
    return Base / ServiceConstants::TempFolder;
}

std::optional<fs::path> PlayerFolders::GameFolder(std::string_view folderName) const
{
    const fs::path name(folderName);
    if (name.empty() || name.is_absolute())
        return std::nullopt;
    fs::path folder = Games() / name;
    if (!IsPathInside(folder, Games()))
        return std::nullopt;
    return folder;
}

std::optional<fs::path> PlayerFolders::GameFolder(const GameEntry &row) const
{
    return GameFolder(row.FolderName.toStdString());
}

std::optional<fs::path> PlayerFolders::GameProgram(const GameEntry &row) const
{
    const auto folder = GameFolder(row);
    if (!folder)
        return std::nullopt;
    const fs::path exe(row.ExeName.toStdString());
    if (exe.empty() || exe.is_absolute() || !IsPathInside(*folder / exe, *folder))
        return std::nullopt;
    return *folder / exe;
}

fs::path PlayerFolders::DownloadFile(const fs::path &tempFolder, std::string_view fileName)
{
    return tempFolder / fileName;
}

fs::path PlayerFolders::PartFile(const fs::path &tempFolder, std::string_view fileName)
{
    return PartialDownload::PartPath(DownloadFile(tempFolder, fileName));
}

fs::path PlayerFolders::RecordFile(const fs::path &tempFolder, std::string_view fileName)
{
    return PartialDownload::RecordPath(DownloadFile(tempFolder, fileName));
}
