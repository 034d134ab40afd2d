#include "GameJobTestPlan.h"

#include "library/PlayerFolders.h"

using namespace std::chrono_literals;

GameJobPlan GameJobTestPlan(GameJobKind kind, const QString &origin, const QString &authorityFile,
                            const QString &root)
{
    GameJobPlan plan;
    plan.Kind = kind;
    plan.ArchiveName = "Game.zip";
    plan.DownloadBaseUrl = origin + "/files/";
    plan.Download.ExtraCaFile = authorityFile;
    plan.Download.StallTimeout = 60s; // generous: a busy machine must not look like a stall
    plan.Download.FirstRetryPause = 10ms;
    plan.Download.MaxRetries = 0;
    plan.Download.ProgressInterval = 1ms;
    const PlayerFolders folders(root.toStdString());
    plan.TempFolder = folders.Temp();
    plan.WorkFolder = folders.Root();
    plan.GamesFolder = folders.Games();
    plan.GameFolderName = "Game";
    return plan;
}
