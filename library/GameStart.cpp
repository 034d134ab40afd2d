#include "library/GameStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QStringList GameArguments(const QByteArray &serverVersion, const QString &email, const QString &password)
{
    if (serverVersion == "NoVer")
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

GameStart PlanGameStart(const PlayerFolders &folders, const GameEntry &row, const QByteArray &serverVersion,
                        const QString &email, const QString &password, const QString &wineProgram)
{
    GameStart start;
    const auto path = folders.GameProgram(row);
    if (!path) {
        start.Refusal = row.Title + QStringLiteral(" is not installed.");
        return start;
    }
    const QFileInfo program(QString::fromStdString(path->string()));
    start.WorkingFolder = program.absolutePath();
    start.Arguments = GameArguments(serverVersion, email, password);
    if (!IsWindowsProgram(program.filePath())) {
        start.Program = program.absoluteFilePath();
        return start;
    }
    if (wineProgram.isEmpty()) {
        start.Refusal = row.Title + QStringLiteral(" is a Windows program: install Wine to play it.");
        return start;
    }
    start.Program = wineProgram;
    start.Arguments.prepend(program.absoluteFilePath());
    return start;
}

QString UpdateArchiveName(const GameEntry &row, const QByteArray &serverVersion)
{
    return QString::fromLatin1(row.FolderName) + QStringLiteral(".U.") + QString::fromLatin1(serverVersion)
         + QStringLiteral(".zip");
}
