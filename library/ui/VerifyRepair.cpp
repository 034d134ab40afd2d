// Verify and Repair of the installed game on the details screen. Each runs as a job of its own
// while no other job runs (the bar shows one job at a time): the bar shows the bytes checked
// or fetched, with the speed and the time left, and Cancel stops it. A verify that finds damage
// offers Repair, which fetches only the damaged files' bytes of the game's own archive.
#include "library/ui/GameDetailsView.h"

#include "catalog/GameCatalog.h"
#include "download/DownloadFigures.h"
#include "download/DownloadSettings.h"
#include "library/InstalledGames.h"
#include "library/Installations.h"
#include "session/SessionState.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/ViewHost.h"

#include <cstdio>

void TGameDetailsView::BtnVerifyClick()
{
    m_host.PlayClickSound();
    if (RefusedWhileJobRuns(VerifyRefusedDuringJobText))
        return;
    const std::optional<GameId> game = Selected();
    if (!game)
        return;
    const GameEntry &row = m_core.Catalog[*game];
    const Installation &installed = m_core.Installs.Of(*game);
    const QByteArray &serverVersion = m_core.Session.Status.ServerVersion[*game];
    const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(row);
    if (!folder || !installed.Installed)
        return;
    m_jobGame = game;
    m_damage.reset();
    m_verify = std::make_unique<VerifyJob>(*folder);
    // A game installed before manifests gets one from its archive's end, but only while the
    // service's archive is the version installed: a newer one would count every updated file
    // as damage.
    if (IsUpToDate(installed, serverVersion) && !serverVersion.isEmpty())
        m_verify->setArchiveSource({DownloadBaseUrl, QString::fromLatin1(row.ArchiveName),
                                    serverVersion.toStdString(), DownloadSettings::FromEnvironment()});
    connect(m_verify.get(), &BackgroundJob::progressChanged, this,
            [this](const JobProgress &progress) { ShowCheckProgress(progress, false); });
    connect(m_verify.get(), &BackgroundJob::finished, this, [this](JobEnd end) { VerifyEnded(end); });
    StartCheckJob(m_verify.get(), VerifyingStatus(row.Title));
}

void TGameDetailsView::BtnRepairClick()
{
    m_host.PlayClickSound();
    if (RefusedWhileJobRuns(VerifyRefusedDuringJobText))
        return;
    const std::optional<GameId> game = Selected();
    if (!m_damage || m_damage->Game != game)
        return;
    const GameEntry &row = m_core.Catalog[*game];
    const std::optional<std::filesystem::path> folder = m_core.Folders.GameFolder(row);
    if (!folder)
        return;
    m_jobGame = game;
    m_repair = std::make_unique<RepairJob>(*folder, *m_damage->Manifest, m_damage->Paths, DownloadBaseUrl,
                                           DownloadSettings::FromEnvironment());
    emit consoleLine(RepairStartText(row.Title, m_repair->PlannedBytes()));
    connect(m_repair.get(), &BackgroundJob::progressChanged, this,
            [this](const JobProgress &progress) { ShowCheckProgress(progress, true); });
    connect(m_repair.get(), &BackgroundJob::finished, this, [this](JobEnd end) { RepairEnded(end); });
    StartCheckJob(m_repair.get(), RepairingStatus(row.Title));
}

void TGameDetailsView::StartCheckJob(BackgroundJob *job, const QString &status)
{
    JobActive = true;
    BtnVerify->setEnabled(false);
    BtnRepair->setEnabled(false);
    DownloadJob.ProgressValue = 0;
    DownloadJob.ProgressMax = 0;
    ShowDownloadBar();
    ShowStepStatus(status);
    emit framesWanted();
    m_checkClock.start();
    job->start();
}

bool TGameDetailsView::CheckJobRuns() const
{
    return (m_verify && !m_verify->IsFinished()) || (m_repair && !m_repair->IsFinished());
}

void TGameDetailsView::ShowCheckProgress(const JobProgress &progress, bool fetching)
{
    if (progress.Total <= 0)
        return;
    const std::int64_t doneMB = progress.Done / DownloadFigures::BytesPerMB;
    const std::int64_t totalMB = std::max<std::int64_t>(1, (progress.Total + DownloadFigures::BytesPerMB - 1)
                                                               / DownloadFigures::BytesPerMB);
    const std::int64_t speed = DownloadFigures::SpeedBytesPerMs(progress.Done, m_checkClock.elapsed());
    DownloadJob.ProgressMax = double(progress.Total);
    DownloadJob.ProgressValue = double(progress.Done);
    DownloadJob.SizeLine = fetching ? FetchedLine(doneMB, totalMB) : CheckedLine(doneMB, totalMB);
    DownloadJob.SpeedLine = CheckSpeedLine(speed);
    DownloadJob.RemainLine = DownloadFigures::RemainLine(totalMB, doneMB, speed);
}

void TGameDetailsView::VerifyEnded(JobEnd end)
{
    const GameEntry &row = m_core.Catalog[m_jobGame.value()]; // set by BtnVerifyClick
    if (end == JobEnd::Succeeded) {
        const VerifyResult &result = m_verify->Result();
        if (result.Damaged.empty()) {
            emit consoleLine(VerifyIntactText(row.Title, result.Files));
            SetMoreFacts({VerifiedFact(result.Files)});
        } else {
            FoundDamage damage{m_jobGame.value(), m_verify->SharedManifest(), {}, result.RepairBytes};
            for (const DamagedFile &file : result.Damaged)
                damage.Paths.push_back(file.Path);
            m_damage = std::move(damage);
            emit consoleLine(
                VerifyDamagedText(row.Title, int(result.Damaged.size()), result.Files, result.RepairBytes));
            SetMoreFacts({DamagedFact(int(result.Damaged.size()), result.Files),
                          RepairFact(result.RepairBytes)});
            m_host.PlayErrorSound();
        }
    } else if (end == JobEnd::Failed) {
        const auto failure = m_verify->Failure();
        if (m_verify->FetchFailure())
            emit consoleLine(VerifyNoListFetchedText(row.Title));
        else
            emit consoleLine(failure && failure->Fault == GameRecord::LoadFault::Missing
                                 ? VerifyNoRecordText(row.Title)
                                 : VerifyUnreadableRecordText(row.Title));
        m_host.PlayErrorSound();
    }
    m_verify.release()->deleteLater();
    EndCheckJob();
}

void TGameDetailsView::RepairEnded(JobEnd end)
{
    const GameEntry &row = m_core.Catalog[m_jobGame.value()]; // set by BtnRepairClick
    if (end == JobEnd::Succeeded) {
        const RepairResult &result = m_repair->Result();
        emit consoleLine(RepairDoneText(row.Title, result.Files));
        SetMoreFacts({RepairedFact(result.Files)});
        m_damage.reset();
    } else if (end == JobEnd::Failed) {
        const std::optional<RepairFailure> failure = m_repair->Failure();
        if (failure && failure->Fault == RepairFault::ArchiveChanged) {
            emit consoleLine(RepairArchiveChangedText(row.Title));
            m_damage.reset(); // the damage is for the update to mend now
        } else {
            emit consoleLine(RepairFailedText(row.Title));
            if (failure && !failure->Detail.isEmpty())
                std::fprintf(stderr, "quorvel: repair of %s: %s\n", qPrintable(row.Title), qPrintable(failure->Detail));
        }
        m_host.PlayErrorSound();
    }
    m_repair.release()->deleteLater();
    EndCheckJob();
}

void TGameDetailsView::EndCheckJob()
{
    JobActive = false;
    // The buttons follow what is on the disk now; the bar goes with the rescan.
    emit libraryChanged();
}
