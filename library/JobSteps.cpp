// The details screen's buttons and the steps of the install, update, delete and self-update
// jobs. The download worker and the extraction job are wired in here; until a job can
// start, PendingJob stays 0 and the engine tick dispatches nothing.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"

#include <QDir>
#include <QLabel>
#include <QThread>

void TMainForm::InstallStep() {}
void TMainForm::UpdateStep() {}
void TMainForm::DeleteStep() {}

void TMainForm::BtnInstallClick()
{
    PlayClickSound();
    if (!LoggedIn) {
        PlayErrorSound();
        ConsoleWriteLine(QStringLiteral("You need to LogIn!"));
        return;
    }
}

void TMainForm::BtnPlayClick()
{
    PlayClickSound();
    if (BtnPlayTag == 1 && !LoggedIn) {
        PlayErrorSound();
        ConsoleWriteLine(QStringLiteral("You need to LogIn!"));
    }
}

void TMainForm::BtnDeleteClick()
{
    PlayClickSound();
}

void TMainForm::BtnCancelClick()
{
    PlayClickSound();
    if (!DownloadIdle)
        DownloadIdle = true; // the cancel request the download worker watches
    JobActive = false;
}

bool TMainForm::CleanUpTemp()
{
    DownloadJob.StatusLine = QStringLiteral("Clean Up...");
    DownloadJob.SizeLine.clear();
    DownloadJob.SpeedLine.clear();
    DownloadJob.RemainLine.clear();
    LabelGlobalSpeed->setText(DownloadJob.StatusLine);
    DLText1->clear();
    DLText2->clear();
    DLText3->clear();
    // The folder goes away off the UI thread; removeRecursively deletes links, never their targets.
    const QString folder = QDir::current().filePath(QString::fromLatin1(ServiceConstants::TempFolder));
    if (QDir(folder).exists()) {
        QThread *worker = QThread::create([folder] { QDir(folder).removeRecursively(); });
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        worker->start();
    }
    StepDone = true;
    return true;
}
