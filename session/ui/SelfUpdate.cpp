#include "session/ui/SelfUpdate.h"

#include "library/GameJob.h"
#include "library/PlayerFolders.h"
#include "library/ui/GameDetailsView.h"
#include "session/SessionState.h"
#include "session/InstallerStarter.h"
#include "session/InstallerVerifyJob.h"
#include "session/UpdateMarker.h"
#include "widgets/ViewHost.h"

#include <QFileInfo>
#include <QThread>

#include <memory>

namespace {
const QString InstallerFileName = QStringLiteral("QuorvelSetup.exe");
const QString InstallerTitle = QStringLiteral("Quorvel Install Program");
} // namespace

TSelfUpdate::TSelfUpdate(QObject *parent, ViewHost &host, TGameDetailsView &details, const SessionState &state,
                         const PlayerFolders &folders)
    : QObject(parent)
    , m_host(host)
    , m_details(details)
    , m_state(state)
    , m_folders(folders)
{
    connect(&details, &TGameDetailsView::launcherUpdateReady, this, &TSelfUpdate::RunVerifiedInstaller);
    connect(&details, &TGameDetailsView::launcherUpdateFailed, this, &TSelfUpdate::EndSelfUpdate);
}

void TSelfUpdate::BtnUpdateClick()
{
    m_host.PlayClickSound();
    if (m_details.JobActive)
        return; // its own download (or another job) runs; a second press starts nothing
    m_details.BtnUpdateTag = 1;
    m_details.Layout();
    m_details.CentreDownloadBar();
    // A failed download ends the job after the download's own bounded retries; the player
    // may press "Update" again.
    GameJobPlan plan = m_details.PlanJob(GameJobKind::LauncherUpdate, InstallerFileName);
    auto verification = std::make_shared<InstallerVerification>();
    m_check = verification;
    plan.CheckDownload = [this, verification](const QString &downloadedFile) -> BackgroundJob * {
        InstallerVerifyRequest request;
        request.downloadPath = downloadedFile;
        request.publisherKeys = m_publisherKeys;
        request.announcedVersion = m_state.Status.LatestLauncherVersion;
        request.runningVersion = m_launcherVersion;
        request.workFolder = QFileInfo(downloadedFile).absolutePath();
        auto *check = new InstallerVerifyJob(std::move(request));
        connect(check, &InstallerVerifyJob::finished, this, [check, verification] { *verification = check->Result(); });
        return check;
    };
    m_details.StartJob(JobKey::Launcher(), std::move(plan), InstallerTitle);
}

void TSelfUpdate::RunVerifiedInstaller()
{
    const InstallerVerification &verification = *m_check;
    if (!verification.accepted()) {
        EndSelfUpdate(verification.message); // the verifier has deleted the download
        return;
    }
    const InstallerStart start = startVerifiedInstaller(verification.verifiedCopyPath);
    if (!start.started) {
        EndSelfUpdate(start.message);
        return;
    }
    emit consoleLine(tr("Updating Quorvel to v%1: the installer has started.").arg(verification.version));
    emit exitWanted();
}

void TSelfUpdate::EndSelfUpdate(const QString &reason)
{
    m_details.BtnCancelClick(); // ends the job as a cancel does
    emit consoleLine(tr("Quorvel was not updated: %1").arg(reason));
    m_host.PlayErrorSound(); // after the cancel's click, which it replaces
}

void TSelfUpdate::ShowUpdateMarker()
{
    // Read off the UI thread; the line follows as soon as the marker has been read.
    const QString folder = QString::fromStdString(m_folders.Root().string());
    auto reading = std::make_shared<UpdateMarker::Reading>();
    QThread *worker = QThread::create([folder, reading] { *reading = UpdateMarker::take(folder); });
    connect(worker, &QThread::finished, this, [this, reading] {
        if (reading->found)
            emit consoleLine(UpdateMarker::consoleLine(*reading));
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
