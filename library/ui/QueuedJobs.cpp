// The player's say over the downloads: Pause and Resume in the bar, the place in line of a
// game whose job waits behind another, the jobs held over a logout and listed again after a
// restart (the job list keeps them, see JobQueue and JobListFile).
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"
#include "library/ui/LibraryTexts.h"
#include "session/SessionState.h"
#include "widgets/ImageWidgets.h"
#include "widgets/ViewHost.h"

#include <QLabel>

void TGameDetailsView::BtnPauseClick()
{
    m_host.PlayClickSound();
    const std::optional<JobKey> key = ShownKey();
    if (!key)
        return;
    if (m_core.Jobs.StateOf(*key) == QueuedJobState::Paused)
        m_core.Jobs.Resume(*key);
    else
        m_core.Jobs.Pause(*key);
    // The list's change has shown the new state; the bar's buttons follow it.
    ShowCancelWhileCancellable();
}

// A paused or queued job says so in the status line, over whatever its download last showed;
// a running one shows its own figures.
void TGameDetailsView::ShowQueueState()
{
    ShowFacts();
    const std::optional<JobKey> key = ShownKey();
    if (!key)
        return;
    const QueuedJobState state = m_core.Jobs.StateOf(*key);
    if (state == QueuedJobState::Paused) {
        ShowStepStatus(PausedStatus(m_jobTitle));
    } else if (state == QueuedJobState::Queued) {
        const int place = m_core.Jobs.PlaceOf(*key);
        if (place > 1)
            ShowStepStatus(QueuedStatus(m_jobTitle, place));
    }
    ShowCancelWhileCancellable();
}

QString TGameDetailsView::QueueFactOfSelectedGame() const
{
    const std::optional<GameId> game = Selected();
    if (!game)
        return {};
    const JobKey key = JobKey::OfGame(*game, m_core.Catalog[*game]);
    switch (m_core.Jobs.StateOf(key)) {
    case QueuedJobState::Paused:
        return QString(PausedFact);
    case QueuedJobState::Queued:
        return QueuedFact(m_core.Jobs.PlaceOf(key));
    default:
        return {};
    }
}

// The bar follows the job of `key` from now on (the newest after a login or a restart).
void TGameDetailsView::FollowJob(const JobKey &key)
{
    if (!key.Game)
        return;
    m_shownKey = key;
    m_jobGame = key.Game;
    m_jobTitle = m_core.Catalog[*key.Game].Title;
    JobActive = true;
    DownloadIdle = false;
    DownloadJob.ProgressValue = 0;
    ShowDownloadBar();
    emit framesWanted();
    ShowQueueState();
}

void TGameDetailsView::HoldJobs()
{
    m_core.Jobs.HoldAll();
    JobActive = false;
    DownloadIdle = true;
    HideDownloadBar();
}

void TGameDetailsView::ContinueJobs()
{
    m_core.Jobs.ContinueHeld();
    const std::vector<ListedJob> listed = m_core.Jobs.Listing();
    if (listed.empty() || JobActive)
        return;
    for (const GameId game : GameId::All())
        if (m_core.Catalog[game].FolderName.toStdString() == listed.back().FolderName)
            FollowJob(JobKey::OfGame(game, m_core.Catalog[game]));
}

void TGameDetailsView::RestoreJobs()
{
    m_jobFile.Load();
}

// Each listed game's job is planned anew from its catalog row (the sizes, the version the
// service announces now); a game no longer in the catalog is left out.
void TGameDetailsView::RestoreListedJobs(const std::vector<ListedJob> &jobs)
{
    for (const ListedJob &listed : jobs) {
        for (const GameId game : GameId::All()) {
            const GameEntry &entry = m_core.Catalog[game];
            if (entry.FolderName.toStdString() != listed.FolderName)
                continue;
            const ListedJobState how = listed.How == ListedJobState::Paused ? ListedJobState::Paused : ListedJobState::Held;
            m_core.Jobs.Add(JobKey::OfGame(game, entry), PlanGameDownload(listed.Kind, game),
                            [this](GameJob *job) { WatchJob(job); }, how);
        }
    }
    if (m_core.Session.LoggedIn)
        ContinueJobs();
}

void TGameDetailsView::EndUnseenJob(GameJob *job, JobEnd end, const QString &message)
{
    if (job->Kind() == GameJobKind::LauncherUpdate || job->Kind() == GameJobKind::None)
        return;
    if (end == JobEnd::Failed) {
        emit consoleLine(message);
        m_host.PlayErrorSound();
    }
    emit libraryChanged();
    if (JobActive)
        ShowDownloadBar();
    ShowQueueState();
}
