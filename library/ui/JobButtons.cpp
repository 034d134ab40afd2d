// The buttons that start and stop game jobs: Install, the update download, Delete, Cancel.
#include "library/ui/GameDetailsView.h"

#include "catalog/CatalogSizeBounds.h"
#include "catalog/FreeSpace.h"
#include "catalog/GameCatalog.h"
#include "session/SessionState.h"
#include "library/GameJob.h"
#include "library/GameStart.h"
#include "library/PlayersFilesCountJob.h"
#include "library/PlayerFolders.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/ViewHost.h"

#include <limits>

bool TGameDetailsView::RefusedWhileJobRuns(const QString &refusal)
{
    if (!JobActive)
        return false;
    emit consoleLine(QString(refusal));
    m_host.PlayErrorSound();
    return true;
}

// The steps of a running job and a delete would share one step machine: a delete is refused
// while a job runs, but for a game whose own job only waits in line (queued or paused), which
// leaves the line for it.
bool TGameDetailsView::DeleteRefused(GameId game)
{
    const QueuedJobState state = m_core.Jobs.StateOf(JobKey::OfGame(game, m_core.Catalog[game]));
    if (!CheckJobRuns() && (state == QueuedJobState::Queued || state == QueuedJobState::Paused))
        return false;
    return RefusedWhileJobRuns(DeleteRefusedDuringJobText);
}

void TGameDetailsView::BtnInstallClick()
{
    if (!m_core.Session.LoggedIn) {
        m_host.PlayErrorSound();
        emit consoleLine(QString(NeedToLogInText));
        return;
    }
    const std::optional<GameId> game = Selected();
    if (!game)
        return;
    const GameEntry &row = m_core.Catalog[*game];
    if (!FreeSpace::HasRoomFor(FreeBytesQuery(), FreeSpace::NeededBytes(row.SizeMB, row.ArchiveSizeMB))) {
        m_host.PlayErrorSound();
        emit messageShown(QString(NoRoomToInstallText));
        return;
    }
    m_host.PlayClickSound();
    BtnUpdateTag = 2;
    BtnInstall->hide();
    StartGameDownload(GameJobKind::Install);
}

void TGameDetailsView::StartUpdateDownload()
{
    StartGameDownload(GameJobKind::Update);
}

void TGameDetailsView::StartGameDownload(GameJobKind kind)
{
    const std::optional<GameId> game = Selected();
    if (!game)
        return;
    m_jobGame = game;
    const GameEntry &row = m_core.Catalog[*game];
    StartJob(JobKey::OfGame(*game, row), PlanGameDownload(kind, *game), row.Title);
}

GameJobPlan TGameDetailsView::PlanGameDownload(GameJobKind kind, GameId game) const
{
    const GameEntry &row = m_core.Catalog[game];
    const QByteArray &version = m_core.Session.Status.ServerVersion[game];
    GameJobPlan plan = PlanJob(kind, kind == GameJobKind::Update ? UpdateArchiveName(row, version) : QString::fromLatin1(row.ArchiveName));
    plan.GameFolderName = QString::fromLatin1(row.FolderName);
    // The version the service announces is the one the archive holds (the game's manifest keeps it).
    plan.GameVersion = QString::fromLatin1(version);
    // The archive (an update's too) may be only so much larger than the catalog says, and
    // must fit on the disk beside the installed game; so much may its files add up to.
    plan.Download.MaxBytes = CatalogSizeBounds::MaxBytesFor(row.ArchiveSizeMB);
    plan.Download.ReserveBytes = std::max<std::int64_t>(row.SizeMB, 0) * 1024 * 1024 + FreeSpace::SpareBytes;
    plan.Download.FreeBytes = FreeBytesQuery;
    plan.MaxUnpackedBytes = CatalogSizeBounds::MaxBytesFor(row.SizeMB);
    if (kind == GameJobKind::Update) {
        plan.ChangesOnly = ChangesOnlyUpdates;
        plan.InstalledVersion = QString::fromLatin1(m_core.Installs.Of(game).Version);
    }
    // A lost connection is tried again while the player stays logged in (the logout holds the
    // job), the waits growing up to RetryPolicy's longest; Cancel and Pause stop it.
    plan.Download.MaxRetries = std::numeric_limits<int>::max();
    return plan;
}

// The question shows at once; the player's own files are counted meanwhile off the UI thread,
// and when there are any the question offers to keep them (ticked). Until the count is in, an
// OK keeps whatever the game's manifest does not hold: nothing of the player's goes unasked.
void TGameDetailsView::BtnDeleteClick()
{
    m_host.PlayClickSound();
    // Removing a game of several GB is not undone by a click: ask first.
    const std::optional<GameId> game = Selected();
    if (!game || DeleteRefused(*game))
        return;
    const GameEntry &entry = m_core.Catalog[*game];
    const int question = ++m_deleteQuestion;
    // The player's files found, once counted (none without a manifest or a folder).
    struct Count {
        bool Done = false;
        int PlayersFiles = 0;
    };
    auto counted = std::make_shared<Count>();
    if (const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(entry)) {
        auto *count = new PlayersFilesCountJob(*folder, this);
        connect(count, &BackgroundJob::finished, this, [this, count, counted, question] {
            *counted = Count{true, count->Count().value_or(0)};
            if (question == m_deleteQuestion && counted->PlayersFiles > 0)
                emit questionOptionOffered(KeepPlayersFilesText(counted->PlayersFiles), true);
            count->deleteLater();
        });
        count->start();
    } else {
        counted->Done = true;
    }
    emit questionAsked(DeleteQuestionText(entry.Title), [this, game = *game, counted](bool optionChecked) {
        StartGameDelete(game, !counted->Done || (counted->PlayersFiles > 0 && optionChecked));
    });
}

void TGameDetailsView::StartGameDelete(GameId game, bool keepPlayersFiles)
{
    // Things may have moved on while the question was open.
    if (DeleteRefused(game))
        return;
    SelectedGame = std::int16_t(game.Row());
    m_jobGame = game;
    const GameEntry &entry = m_core.Catalog[game];
    const JobKey key = JobKey::OfGame(game, entry);
    if (m_core.Jobs.StateOf(key) != QueuedJobState::Done)
        m_core.Jobs.Stop(key, false); // its queued or paused job leaves the line first, kept part and all
    GameJobPlan plan = PlanJob(GameJobKind::Delete, QString());
    plan.GameFolderName = QString::fromLatin1(entry.FolderName);
    plan.MinimumRemovalTime = std::chrono::milliseconds(qint64(DeleteWaitMs(entry)));
    plan.KeepPlayersFiles = keepPlayersFiles;
    // Behind a running download the delete waits in line, and says so.
    if (StartJob(key, std::move(plan), entry.Title) && m_core.Jobs.StateOf(key) == QueuedJobState::Running)
        ShowStepStatus(DeletingStatus(entry.Title));
}

void TGameDetailsView::BtnCancelClick()
{
    m_host.PlayClickSound();
    StopJob(false);
}

void TGameDetailsView::StopJob(bool keepDownload)
{
    if (CheckJobRuns()) {
        // A verify or repair: its end puts the bar and the buttons back.
        for (BackgroundJob *check : {static_cast<BackgroundJob *>(m_verify.get()), static_cast<BackgroundJob *>(m_repair.get())})
            if (check)
                check->cancel();
        return;
    }
    if (!DownloadIdle) {
        DownloadIdle = true;
        if (m_shownKey)
            m_core.Jobs.Stop(*m_shownKey, keepDownload); // a paused one too, with its kept part
    }
    JobActive = false;
    DeleteTimer.start();
}
