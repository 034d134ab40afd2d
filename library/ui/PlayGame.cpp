// The Play button: starts the installed game, or in its update mode the update download.
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"
#include "platform/ui/GameWindowFinder.h"
#include "session/SessionState.h"
#include "widgets/ViewHost.h"

#include "library/GameStart.h"
#include "library/ui/LibraryTexts.h"

#include <QProcess>
#include <QStandardPaths>

void TGameDetailsView::BtnPlayClick()
{
    m_host.PlayClickSound();
    if (BtnPlayTag == 2) {
        // Queued behind a running download, as Install is; a check shares the bar's steps.
        if (CheckJobRuns() && RefusedWhileJobRuns(UpdateRefusedDuringJobText))
            return;
        StartUpdateDownload();
        return;
    }
    if (BtnPlayTag != 1)
        return;
    const SessionState &session = m_core.Session;
    if (!session.LoggedIn) {
        m_host.PlayErrorSound();
        emit consoleLine(QString(NeedToLogInText));
        return;
    }
    const std::optional<GameId> game = Selected();
    if (!game)
        return;
    const GameStart start = PlanGameStart(m_core.Folders, m_core.Catalog[*game], session.Status.ServerVersion[*game],
                                          session.SessionEMail, session.SessionPassword,
                                          QStandardPaths::findExecutable(QStringLiteral("wine")));
    if (start.Program.isEmpty()) {
        emit consoleLine(start.Refusal);
        m_host.PlayErrorSound();
        return;
    }
    qint64 pid = 0;
    // An argument list, never a shell; the game runs on after the launcher ends.
    if (QProcess::startDetached(start.Program, start.Arguments, start.WorkingFolder, &pid))
        m_core.GameWindows.launched().recordStarted(SelectedGame, pid);
}
