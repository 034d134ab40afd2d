/*
 * Turns a catalog row and the player's credentials into a start plan, without starting anything.
 * PlanGameStart finds the program through GameProgramPath and fills in the folder and the
 * arguments first; the program's first two bytes then decide between a direct start, a start
 * through wineProgram and a refusal.
 */
#include "library/GameStart.h"

#include "library/InstalledGames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QStringList GameArguments(const GameEntry &row, const QString &email, const QString &password)
{
    if (row.ServerVersion == "NoVer")
        return {};
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return (email + QLatin1Char(' ') + password).split(blanks, Qt::SkipEmptyParts);
}

bool IsWindowsProgram(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened or is shorter than two bytes counts as not Windows.
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

GameStart PlanGameStart(const GameEntry &row, const QString &email, const QString &password,
                        const QString &wineProgram)
{
    const QFileInfo program(GameProgramPath(row));
    GameStart start;
    start.WorkingFolder = program.absolutePath();
    start.Arguments = GameArguments(row, email, password);
    if (!IsWindowsProgram(program.filePath())) {
        start.Program = program.absoluteFilePath();
        return start;
    }
    if (wineProgram.isEmpty()) {
        start.Refusal = row.Title + QStringLiteral(" is a Windows program: install Wine to play it.");
        return start;
    }
    start.Program = wineProgram;
    // Wine expects the program before that program's own arguments: {"name", "word"} becomes
    // {program, "name", "word"}.
    start.Arguments.prepend(program.absoluteFilePath());
    return start;
}

QString UpdateArchiveName(const GameEntry &row)
{
    return QString::fromLatin1(row.FolderName) + QStringLiteral(".U.") + QString::fromLatin1(row.ServerVersion)
         + QStringLiteral(".zip");
}
