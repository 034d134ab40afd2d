// The "^"-separated version list of the status reply: the newest launcher version, then the
// newest version of each catalog game in catalog order.
#pragma once

#include "catalog/GameId.h"

#include <QByteArray>

#include <QString>

inline constexpr QLatin1StringView UnknownVersion("Unknown");

// "Unknown" sets the launcher version and every game's to "Unknown". Otherwise the fields
// (empty ones included) go to the launcher version and the games of rows 0, 1, ...; fields
// beyond the last game are ignored and games without a field keep their value.
void ParseVersionList(const QString &versionList, QString &latestLauncherVersion,
                      PerGame<QByteArray> &serverVersion);
