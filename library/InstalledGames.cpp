#include "library/InstalledGames.h"

std::uint32_t ScanInstalledGames(const Installations &installations, GameRowList &myGamesList)
{
    std::uint32_t count = 0;
    for (GameId id : GameId::All())
        if (installations.Of(id).Installed)
            myGamesList[count++] = id.Row();
    return count;
}

bool IsUpToDate(const Installation &installed, const QByteArray &serverVersion)
{
    return serverVersion == "NoVer" || installed.Version == serverVersion;
}
