// A game as an install leaves it, made without the download: its archive (written with
// libzip), its files in a game folder, and the manifest of the archive's plan.
#pragma once

#include "library/GameManifest.h"
#include "tests/library/ZipFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

struct InstalledGame {
    QTemporaryDir Root;
    std::filesystem::path Archive;    // Root/Game.zip
    std::filesystem::path Games;      // Root/Games
    std::filesystem::path Folder;     // Root/Games/Game
    std::vector<ZipEntrySpec> Entries;
    GameManifest Manifest;

    // Writes the archive of `entries`, its files into Folder and the manifest into its record
    // (with `validators` for the archive).
    explicit InstalledGame(std::vector<ZipEntrySpec> entries, const PartValidators &validators = {});

    std::filesystem::path File(const std::string &relative) const { return Folder / relative; }
    QByteArray Read(const std::string &relative) const;
    void Write(const std::string &relative, const QByteArray &data) const;
    QByteArray ArchiveBytes() const;
    // Every regular file below Folder (the record's folder left out), relative, sorted.
    std::vector<std::string> FilesOnDisk() const;
};
