#include "GameJobTestPlan.h"

#include <QDir>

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
    plan.TempFolder = QDir(root).filePath("Temp");
    plan.WorkFolder = root;
    plan.GamesFolder = QDir(root).filePath("Games");
    plan.GameFolderName = "Game";
    return plan;
}
