// The buttons that start and stop game jobs: Install, the update download, Delete, Cancel.
#include "app/MainFrm.h"

#include "catalog/CatalogSizeBounds.h"
#include "dialogs/ui/MessageFrm.h"
#include "library/GameJob.h"
#include "library/GameStart.h"
#include "library/JobButtonTexts.h"
#include "widgets/ImageWidgets.h"

void TMainForm::BtnInstallClick()
{
    if (!LoggedIn) {
        PlayErrorSound();
        ConsoleWriteLine(QStringLiteral("You need to LogIn!"));
        return;
    }
    const GameEntry &row = GameCatalog().Rows[SelectedGame];
    if (!FreeSpace::HasRoomFor(FreeBytesQuery(), FreeSpace::NeededBytes(row.SizeMB, row.ArchiveSizeMB))) {
        MessageText = QStringLiteral("You don't have enough free space on this disk drive to install the game !");
        PlayErrorSound();
        if (MessageForm)
            MessageForm->ShowModal();
        return;
    }
    PlayClickSound();
    BtnUpdateTag = 2;
    BtnInstall->hide();
    StartGameDownload(GameJobKind::Install, QString::fromLatin1(row.ArchiveName));
}

void TMainForm::StartUpdateDownload()
{
    StartGameDownload(GameJobKind::Update, UpdateArchiveName(GameCatalog().Rows[SelectedGame]));
}

void TMainForm::StartGameDownload(GameJobKind kind, const QString &fileName)
{
    JobRow = SelectedGame;
    const GameEntry &row = GameCatalog().Rows[SelectedGame];
    GameJobPlan plan = PlanJob(kind, fileName);
    plan.GameFolderName = QString::fromLatin1(row.FolderName);
    // The archive (an update's too) may be only so much larger than the catalog says, and
    // must fit on the disk beside the installed game; so much may its files add up to.
    plan.Download.MaxBytes = CatalogSizeBounds::MaxBytesFor(row.ArchiveSizeMB);
    plan.Download.ReserveBytes =
        std::max<std::int64_t>(CatalogSizeBounds::WholeMB(row.SizeMB), 0) * 1024 * 1024 + FreeSpace::SpareBytes;
    plan.Download.FreeBytes = FreeBytesQuery;
    plan.MaxUnpackedBytes = CatalogSizeBounds::MaxBytesFor(row.SizeMB);
    StartJob(JobKey::Game(JobRow, row), std::move(plan), row.Title);
}

void TMainForm::BtnDeleteClick()
{
    PlayClickSound();
    // The steps of a running job and a delete would share one step machine.
    if (JobActive) {
        ConsoleWriteLine(QString(DeleteRefusedDuringJobText));
        PlayErrorSound();
        return;
    }
    // Removing a game of several GB is not undone by a click: ask first.
    const std::int16_t row = SelectedGame;
    if (MessageForm) {
        MessageText = DeleteQuestionText(GameCatalog().Rows[row].Title);
        MessageForm->Ask([this, row] { StartGameDelete(row); });
        return;
    }
    StartGameDelete(row);
}

void TMainForm::StartGameDelete(std::int16_t row)
{
    // Things may have moved on while the question was open.
    if (JobActive) {
        ConsoleWriteLine(QString(DeleteRefusedDuringJobText));
        PlayErrorSound();
        return;
    }
    SelectedGame = row;
    JobRow = row;
    const GameEntry &game = GameCatalog().Rows[row];
    GameJobPlan plan = PlanJob(GameJobKind::Delete, QString());
    plan.GameFolderName = QString::fromLatin1(game.FolderName);
    plan.MinimumRemovalTime = std::chrono::milliseconds(qint64(DeleteWaitMs(game)));
    if (StartJob(JobKey::Game(row, game), std::move(plan), game.Title))
        ShowStepStatus(QStringLiteral("Deleting   ") + game.Title + QStringLiteral("..."));
}

void TMainForm::BtnCancelClick()
{
    PlayClickSound();
    StopJob(false);
}

void TMainForm::StopJob(bool keepDownload)
{
    if (!DownloadIdle) {
        DownloadIdle = true;
        if (GameJob *job = ShownJob())
            Jobs.Stop(job, keepDownload);
    }
    JobActive = false;
    DeleteTimer.start();
}
