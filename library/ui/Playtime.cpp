// The time played of each game started here: a game's process session that ended is added to
// its record, and the details screen shows the total and the last day played.
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"
#include "library/Installations.h"
#include "library/PlayerFolders.h"
#include "library/ui/LibraryTexts.h"
#include "platform/ui/GameWindowFinder.h"

void TGameDetailsView::RecordEndedSessions()
{
    for (const EndedGameSession &ended : m_core.GameWindows.launched().takeEndedSessions()) {
        const std::optional<GameId> game = GameId::FromRow(ended.Row);
        if (!game)
            continue;
        if (const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(m_core.Catalog[*game]))
            StartPlaytimeJob(new PlaytimeJob(*folder, PlaySession{ended.Started, ended.Ended}), *game);
    }
}

void TGameDetailsView::ReadPlaytime(GameId game)
{
    if (!m_core.Installs.Of(game).Installed)
        return;
    if (const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(m_core.Catalog[game]))
        StartPlaytimeJob(new PlaytimeJob(*folder), game);
}

// The record is read or written off the UI thread; the shown game's line follows its result.
void TGameDetailsView::StartPlaytimeJob(PlaytimeJob *job, GameId game)
{
    job->setParent(this);
    connect(job, &BackgroundJob::finished, this, [this, job, game] {
        if (game == Selected()) {
            m_playtimeFact = PlayedFact(job->Result().TotalSeconds, job->Result().LastPlayed);
            ShowFacts();
        }
        job->deleteLater();
    });
    job->start();
}
