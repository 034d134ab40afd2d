// The time played of each game started here: a game's process session that ended is added to
// its record, and the details screen shows the total and the last day played.
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"
#include "library/PlayerFolders.h"
#include "library/ui/LibraryTexts.h"
#include "platform/ui/GameWindowFinder.h"

void TGameDetailsView::RecordEndedSessions()
{
    for (const EndedGameSession &ended : m_core.GameWindows.launched().takeEndedSessions()) {
        if (ended.Row < 0 || ended.Row >= GameCount)
            continue;
        if (const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(m_core.Catalog.Rows[ended.Row]))
            StartPlaytimeJob(new PlaytimeJob(*folder, PlaySession{ended.Started, ended.Ended}), std::int16_t(ended.Row));
    }
}

void TGameDetailsView::ReadPlaytime(std::int16_t row)
{
    if (row < 0 || row >= GameCount || !m_core.Catalog.Rows[row].Installed)
        return;
    if (const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(m_core.Catalog.Rows[row]))
        StartPlaytimeJob(new PlaytimeJob(*folder), row);
}

// The record is read or written off the UI thread; the shown game's line follows its result.
void TGameDetailsView::StartPlaytimeJob(PlaytimeJob *job, std::int16_t row)
{
    job->setParent(this);
    connect(job, &BackgroundJob::finished, this, [this, job, row] {
        if (row == SelectedGame) {
            m_playtimeFact = PlayedFact(job->Result().TotalSeconds, job->Result().LastPlayed);
            ShowFacts();
        }
        job->deleteLater();
    });
    job->start();
}
