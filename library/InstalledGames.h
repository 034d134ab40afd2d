// Which games My Games lists: the rows the installations' last scan found installed (see
// Installations.h), and whether an installed game needs the service's newer version.
#pragma once

#include "library/Installations.h"
#include "library/ListPage.h"

#include <QByteArray>
#include <cstdint>

// Rebuilds myGamesList from the installed rows in catalog order; returns the count. Positions
// at or beyond the count keep what they held.
std::uint32_t ScanInstalledGames(const Installations &installations, GameRowList &myGamesList);
// Installed and needing no update: the versions agree exactly or the service keeps none.
bool IsUpToDate(const Installation &installed, const QByteArray &serverVersion);
