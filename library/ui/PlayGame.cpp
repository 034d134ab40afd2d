// The Play button: starts the installed game, or in its update mode the update download.
#include "app/MainFrm.h"

#include "library/GameStart.h"
#include "library/JobButtonTexts.h"

#include <QProcess>
#include <QStandardPaths>

void TMainForm::BtnPlayClick()
{
    PlayClickSound();
    if (BtnPlayTag == 2) {
        if (JobActive) { // one download at a time
            ConsoleWriteLine(QString(UpdateRefusedDuringJobText));
            PlayErrorSound();
            return;
        }
        StartUpdateDownload();
        return;
    }
    if (BtnPlayTag != 1)
        return;
    if (!LoggedIn) {
        PlayErrorSound();
        ConsoleWriteLine(QStringLiteral("You need to LogIn!"));
        return;
    }
    const GameStart start = PlanGameStart(Folders, GameCatalog().Rows[SelectedGame], SessionEMail, SessionPassword,
                                          QStandardPaths::findExecutable(QStringLiteral("wine")));
    if (start.Program.isEmpty()) {
        ConsoleWriteLine(start.Refusal);
        PlayErrorSound();
        return;
    }
    qint64 pid = 0;
    // An argument list, never a shell; the game runs on after the launcher ends.
    if (QProcess::startDetached(start.Program, start.Arguments, start.WorkingFolder, &pid))
        GameWindows().launched().recordStarted(SelectedGame, pid);
}
