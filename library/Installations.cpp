#include "library/Installations.h"

#include "platform/FileVersion.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

bool ProgramFileExists(const PlayerFolders &folders, const GameEntry &row)
{
    const auto program = folders.GameProgram(row);
    return program && QFileInfo(QString::fromStdString(program->string())).isFile(); // follows links
}

Installations::Installations(PlayerFolders folders) : Where(std::move(folders)) {}

void Installations::Scan(const TGameCatalog &catalog)
{
    for (GameId id : GameId::All()) {
        const GameEntry &row = catalog[id];
        Installation seen;
        seen.Folder = Where.GameFolder(row).value_or(std::filesystem::path());
        seen.Program = Where.GameProgram(row).value_or(std::filesystem::path());
        seen.Installed = ProgramFileExists(Where, row);
        if (seen.Installed)
            seen.Version = FileVersionText(QString::fromStdString(seen.Program.string()));
        Rows[id] = std::move(seen);
    }
}

int Installations::InstalledCount() const
{
    return int(std::count_if(Rows.begin(), Rows.end(), [](const Installation &i) { return i.Installed; }));
}
