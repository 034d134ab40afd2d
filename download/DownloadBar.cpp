// The main window's side of a download: the job started into Temp, its figures in the
// download bar, the hand-over to the engine tick's steps and the report of a failure.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"
#include "download/DownloadFigures.h"

#include <QDir>

void TMainForm::StartDownload(const QString &fileName, const QString &title, DownloadSettings settings)
{
    DLInfo->show();
    DLInfo->raise();
    WakeEngineTimer();
    JobActive = true;
    DownloadJob.ProgressValue = 0;
    DownloadIdle = false;
    StepNumber = 1;
    StepDone = false;

    const auto start = [this, fileName, title, settings] {
        if (DownloadIdle)
            return; // cancelled while the Temp folder was being removed
        const QString folder = QDir::current().filePath(QString::fromLatin1(ServiceConstants::TempFolder));
        QDir().mkpath(folder);
        delete ActiveDownload;
        ActiveDownload = new ::DownloadJob(fileName, DownloadBaseUrl, folder, settings, this);
        connect(ActiveDownload, &::DownloadJob::ProgressChanged, this,
                [this, title](const DownloadProgress &progress) { ShowDownloadProgress(title, progress); });
        connect(ActiveDownload, &::DownloadJob::Finished, this, &TMainForm::DownloadEnded);
        ActiveDownload->start();
    };
    // A clean-up of Temp still running would remove the new file: the download waits for it.
    if (TempCleanUpRunning())
        AfterTempCleanUp = start;
    else
        start();
}

void TMainForm::ShowDownloadProgress(const QString &title, const DownloadProgress &progress)
{
    const DownloadFigures::Texts texts = DownloadFigures::ForProgress(title, progress);
    DownloadJob.StatusLine = texts.StatusLine;
    DownloadJob.SizeLine = texts.SizeLine;
    DownloadJob.SpeedLine = texts.SpeedLine;
    DownloadJob.RemainLine = texts.RemainLine;
    DownloadJob.ProgressValue = double(texts.ProgressValue);
    DownloadJob.ProgressMax = double(texts.ProgressMax);
}

void TMainForm::DownloadEnded(DownloadState state, const QString &message)
{
    if (sender() != ActiveDownload)
        return; // a job replaced by a newer one
    ActiveDownload->deleteLater();
    ActiveDownload = nullptr;
    const bool cancelled = DownloadIdle; // the cancel request, or the exit
    DownloadIdle = true;
    if (cancelled || state == DownloadState::Cancelled)
        return;
    if (state == DownloadState::Succeeded) {
        StepDone = true;
        StepNumber = 0;
        PendingJob = 1;
        return;
    }
    EndJobAfterFailure(message);
    emit downloadFailed(message);
}
