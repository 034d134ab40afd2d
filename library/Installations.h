// What the launcher knows of each catalog game on this disk: installed or not, its version and
// its folder. "Installed" keeps its one meaning: the row's program file exists (a link to one
// counts); the version is the program's version resource or note. The record adds to these,
// it never overrides them.
#pragma once

#include "catalog/GameCatalog.h"
#include "library/PlayerFolders.h"

#include <QByteArray>
#include <filesystem>

struct Installation {
    bool Installed = false;
    // The program file's version; empty when not installed or when the file carries none.
    QByteArray Version;
    // Games/<FolderName>; empty when the row's name would lead outside Games.
    std::filesystem::path Folder;
    std::filesystem::path Program;
};

// The rule of "installed": the row's program file exists now (a link to one counts).
bool ProgramFileExists(const PlayerFolders &folders, const GameEntry &row);

class Installations {
public:
    explicit Installations(PlayerFolders folders);

    // Looks at the disk again for every row. Reads each program file's version: a few
    // kilobytes per installed game, as the launcher always did on the UI thread.
    void Scan(const TGameCatalog &catalog);
    // The record of one game (not installed before the first scan).
    const Installation &Of(GameId id) const { return Rows[id]; }
    // The rows installed at the last scan, in catalog order.
    int InstalledCount() const;

    const PlayerFolders &Folders() const { return Where; }

private:
    PlayerFolders Where;
    PerGame<Installation> Rows;
};
