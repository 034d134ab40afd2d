// How an installed game is started: its program, its arguments and its folder. A game is
// started without a shell; a Windows program runs through Wine.
#pragma once

#include "catalog/GameCatalog.h"
#include "library/PlayerFolders.h"

#include <QString>
#include <QStringList>

struct GameStart {
    QString Program;        // empty when the game cannot be started; Refusal says why
    QStringList Arguments;
    QString WorkingFolder;  // Games/<Folder>, absolute
    QString Refusal;
};

// The arguments a game gets: none when the service keeps no versions for it (its server
// version "NoVer"), otherwise the text "<email> <password>" split at blanks, as the game splits
// its command line.
QStringList GameArguments(const QByteArray &serverVersion, const QString &email, const QString &password);

// True when the file is a Windows (PE) program: it starts with "MZ".
bool IsWindowsProgram(const QString &path);

// Plans the start of a row's program. `wineProgram` is the path of wine, empty when it is not
// installed; a Windows program then cannot be started.
GameStart PlanGameStart(const PlayerFolders &folders, const GameEntry &row, const QByteArray &serverVersion,
                        const QString &email, const QString &password, const QString &wineProgram);

// The update archive of a row to the service's version: "<Folder>.U.<ServerVersion>.zip".
QString UpdateArchiveName(const GameEntry &row, const QByteArray &serverVersion);
