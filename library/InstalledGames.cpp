#include "library/InstalledGames.h"

#include "platform/FileVersion.h"

#include <QFileInfo>

bool ProgramFileExists(const PlayerFolders &folders, const GameEntry &row)
{
    const auto program = folders.GameProgram(row);
    return program && QFileInfo(QString::fromStdString(program->string())).isFile(); // follows links
}

std::uint32_t ScanInstalledGames(const PlayerFolders &folders, TGameCatalog &catalog)
{
    std::uint32_t count = 0;
    for (int i = 0; i < GameCount; ++i) {
        GameEntry &row = catalog.Rows[i];
        row.Installed = ProgramFileExists(folders, row);
        row.InstalledVersion =
            row.Installed ? FileVersionText(QString::fromStdString(folders.GameProgram(row)->string())) : QByteArray();
        if (row.Installed)
            catalog.MyGamesList[count++] = i;
    }
    return count;
}

bool IsUpToDate(const GameEntry &row)
{
    return row.ServerVersion == "NoVer" || row.InstalledVersion == row.ServerVersion;
}
