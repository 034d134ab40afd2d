// The launcher's self-update: "Update" runs a job that downloads the signed installer into
// the temporary folder and verifies it off the UI thread; the window then runs exactly the
// verified copy and exits. A refused installer ends the job as a cancel does.
#include "app/MainFrm.h"

#include "chat/ui/ChatPanel.h"
#include "library/GameJob.h"
#include "library/ui/GameDetailsView.h"
#include "session/InstallerStarter.h"
#include "session/InstallerVerifyJob.h"
#include "session/UpdateMarker.h"
#include "widgets/ImageWidgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QThread>

#include <memory>

namespace {
const QString InstallerFileName = QStringLiteral("QuorvelSetup.exe");
const QString InstallerTitle = QStringLiteral("Quorvel Install Program");
} // namespace

void TMainForm::BtnUpdateClick()
{
    PlayClickSound();
    if (Details->JobActive)
        return; // its own download (or another job) runs; a second press starts nothing
    Details->BtnUpdateTag = 1;
    LayoutGameDetails();
    Details->DLInfo->move(int(width() * 0.5 - Details->DLInfo->width() / 2.0), Details->DLInfo->y());
    // A failed download ends the job after the download's own bounded retries; the player
    // may press "Update" again.
    GameJobPlan plan = Details->PlanJob(GameJobKind::LauncherUpdate, InstallerFileName);
    auto verification = std::make_shared<InstallerVerification>();
    LauncherCheck = verification;
    plan.CheckDownload = [this, verification](const QString &downloadedFile) -> BackgroundJob * {
        InstallerVerifyRequest request;
        request.downloadPath = downloadedFile;
        request.publisherKeys = m_publisherKeys;
        request.announcedVersion = Status.LatestLauncherVersion;
        request.runningVersion = QString::fromLatin1(LauncherVersion);
        request.workFolder = QFileInfo(downloadedFile).absolutePath();
        auto *check = new InstallerVerifyJob(std::move(request));
        connect(check, &InstallerVerifyJob::finished, this, [check, verification] { *verification = check->Result(); });
        return check;
    };
    Details->StartJob(JobKey::Launcher(), std::move(plan), InstallerTitle);
}

void TMainForm::RunVerifiedInstaller(const InstallerVerification &verification)
{
    if (!verification.accepted()) {
        EndSelfUpdate(verification.message); // the verifier has deleted the download
        return;
    }
    const InstallerStart start = startVerifiedInstaller(verification.verifiedCopyPath);
    if (!start.started) {
        EndSelfUpdate(start.message);
        return;
    }
    Chat->ConsoleWriteLine(QStringLiteral("Updating Quorvel to v%1: the installer has started.").arg(verification.version));
    BtnExitClick();
}

void TMainForm::EndSelfUpdate(const QString &reason)
{
    Details->BtnCancelClick(); // ends the job as a cancel does
    Chat->ConsoleWriteLine(QStringLiteral("Quorvel was not updated: ") + reason);
    PlayErrorSound(); // after the cancel's click, which it replaces
}

void TMainForm::ShowUpdateMarker()
{
    // Read off the UI thread; the line follows as soon as the marker has been read.
    const QString folder = QString::fromStdString(Folders.Root().string());
    auto reading = std::make_shared<UpdateMarker::Reading>();
    QThread *worker = QThread::create([folder, reading] { *reading = UpdateMarker::take(folder); });
    connect(worker, &QThread::finished, this, [this, reading] {
        if (reading->found)
            Chat->ConsoleWriteLine(UpdateMarker::consoleLine(*reading));
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
