// The player's folders, all below the directory the launcher runs in: Games/ (one folder per
// game), Temp/ (downloads and the launcher's installer). Made once, absolute, and handed to
// whoever needs a path; nobody else joins folder names.
#pragma once

#include "catalog/GameCatalog.h"

#include <filesystem>
#include <optional>
#include <string_view>

class PlayerFolders {
public:
    // `root` is made absolute and lexically normal.
    explicit PlayerFolders(const std::filesystem::path &root);
    static PlayerFolders FromCurrentDirectory();

    const std::filesystem::path &Root() const { return Base; }
    std::filesystem::path Games() const;
    std::filesystem::path Temp() const;

    // Games/<folderName>; nothing when the name leads anywhere but strictly inside Games
    // ("..", an absolute name, an empty one).
    std::optional<std::filesystem::path> GameFolder(std::string_view folderName) const;
    // Games/<FolderName> of a row.
    std::optional<std::filesystem::path> GameFolder(const GameEntry &row) const;
    // Games/<FolderName>/<ExeName> of a row; nothing when either name leaves its folder.
    std::optional<std::filesystem::path> GameProgram(const GameEntry &row) const;

    // A download in a temporary folder: the file, its ".part" and the record beside them.
    static std::filesystem::path DownloadFile(const std::filesystem::path &tempFolder, std::string_view fileName);
    static std::filesystem::path PartFile(const std::filesystem::path &tempFolder, std::string_view fileName);
    static std::filesystem::path RecordFile(const std::filesystem::path &tempFolder, std::string_view fileName);

    bool operator==(const PlayerFolders &) const = default;

private:
    std::filesystem::path Base;
};
