#include "library/InstalledGames.h"

std::uint32_t ScanInstalledGames(const Installations &installations, TGameCatalog &catalog)
{
    std::uint32_t count = 0;
    for (int i = 0; i < GameCount; ++i) {
        GameEntry &row = catalog.Rows[i];
        const Installation &installed = installations.Of(i);
        row.Installed = installed.Installed;
        row.InstalledVersion = installed.Version;
        if (row.Installed)
            catalog.MyGamesList[count++] = i;
    }
    return count;
}

bool IsUpToDate(const GameEntry &row)
{
    return row.ServerVersion == "NoVer" || row.InstalledVersion == row.ServerVersion;
}
