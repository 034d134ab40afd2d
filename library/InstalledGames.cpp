/*
 * Rebuilds the catalog's installed state from the disk: each row's program file is looked for and
 * its version read. IsUpToDate looks at no file but compares the stored versions, so its answer is
 * as fresh as the last scan.
 */
#include "library/InstalledGames.h"

#include "catalog/ServiceConstants.h"
#include "platform/FileVersion.h"

#include <QFileInfo>

QString GameProgramPath(const GameEntry &row)
{
    return QString::fromLatin1(ServiceConstants::GamesFolder) + QLatin1Char('/')
        + QString::fromLatin1(row.FolderName) + QLatin1Char('/') + QString::fromLatin1(row.ExeName);
}

std::uint32_t ScanInstalledGames(TGameCatalog &catalog)
{
    std::uint32_t count = 0;
    for (int i = 0; i < GameCount; ++i) {
        GameEntry &row = catalog.Rows[i];
        const QString path = GameProgramPath(row);
        row.Installed = QFileInfo(path).isFile(); // follows links
        row.InstalledVersion = row.Installed ? FileVersionText(path) : QByteArray();
        // Entries from count onwards keep their old values, so the list is valid only up to the
        // returned count.
        if (row.Installed)
            catalog.MyGamesList[count++] = i;
    }
    return count;
}

bool IsUpToDate(const GameEntry &row)
{
    return row.ServerVersion == "NoVer" || row.InstalledVersion == row.ServerVersion;
}
