// Which games are installed, found again by looking at the disk: a row is installed exactly
// when its program file exists at Games/<FolderName>/<ExeName>.
#pragma once

#include "catalog/GameCatalog.h"

#include <QString>
#include <cstdint>

QString GameProgramPath(const GameEntry &row);
// Sets Installed and InstalledVersion of every row and rebuilds MyGamesList; returns the count.
std::uint32_t ScanInstalledGames(TGameCatalog &catalog);
// Installed and needing no update: the versions agree exactly or the service keeps none.
bool IsUpToDate(const GameEntry &row);
