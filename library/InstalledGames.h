// Which games are installed, found again by looking at the disk: a row is installed exactly
// when its program file exists at Games/<FolderName>/<ExeName>.
#pragma once

#include "catalog/GameCatalog.h"
#include "library/PlayerFolders.h"

#include <QString>
#include <cstdint>

// The rule of "installed": the row's program file exists (a link to one counts).
bool ProgramFileExists(const PlayerFolders &folders, const GameEntry &row);
// Sets Installed and InstalledVersion of every row and rebuilds MyGamesList; returns the count.
std::uint32_t ScanInstalledGames(const PlayerFolders &folders, TGameCatalog &catalog);
// Installed and needing no update: the versions agree exactly or the service keeps none.
bool IsUpToDate(const GameEntry &row);
