// Which games are installed, as the catalog's columns show them: Installed, InstalledVersion
// and MyGamesList are copied from the installations' last scan (see Installations.h).
#pragma once

#include "catalog/GameCatalog.h"
#include "library/Installations.h"

#include <cstdint>

// Sets Installed and InstalledVersion of every row and rebuilds MyGamesList; returns the count.
std::uint32_t ScanInstalledGames(const Installations &installations, TGameCatalog &catalog);
// Installed and needing no update: the versions agree exactly or the service keeps none.
bool IsUpToDate(const GameEntry &row);
