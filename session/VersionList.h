// The "^"-separated version list of the status reply: the newest launcher version, then the
// newest version of each catalog row in catalog order.
#pragma once

#include "catalog/GameCatalog.h"

#include <QString>

inline constexpr QLatin1StringView UnknownVersion("Unknown");

// "Unknown" sets the launcher version and every row to "Unknown". Otherwise the fields
// (empty ones included) go to the launcher version and rows 0, 1, ...; fields beyond the
// last row are ignored and rows without a field keep their value.
void ParseVersionList(const QString &versionList, QString &latestLauncherVersion,
                      TGameCatalog &catalog);
