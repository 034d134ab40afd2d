// The game-details screen and the download bar above it: the game's cover and its Play,
// Install, Delete and Back buttons, and the bar that follows the running job (its steps,
// figures and Cancel). The jobs themselves are the job list's; the view starts and stops them
// and shows the one the player follows. Its handlers are defined beside each group:
// JobButtons.cpp (Install, Delete, Cancel, the update download), PlayGame.cpp, JobSteps.cpp
// (the job's steps as the player sees them) and DownloadBar.cpp.
#pragma once

#include "catalog/GameId.h"
#include "download/SpeedLimit.h"
#include "library/ChangesOnlyUpdate.h"
#include "library/GameJob.h"
#include "library/JobListFile.h"
#include "library/JobQueue.h"
#include "library/PlaytimeJob.h"
#include "library/RepairJob.h"
#include "library/VerifyJob.h"
#include "platform/DesktopNotifier.h"
#include "window/EngineTick.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class GameWindowFinder;
class PlayerFolders;
class QLabel;
class QWidget;
class TBusyIndicator;
class Installations;
class TGameCatalog;
class TImage;
class TImageButton;
class TProgressBar;
class ViewHost;
struct DownloadProgress;
struct GameDetailsGeometry;
struct GameEntry;
struct SessionState;

class TGameDetailsView : public QObject {
    Q_OBJECT
public:
    struct Core {
        const TGameCatalog &Catalog;
        const Installations &Installs;
        const PlayerFolders &Folders;
        JobQueue &Jobs;
        const SessionState &Session;
        GameWindowFinder &GameWindows;
    };
    // The details panel is a child of window, made above the controls window holds so far;
    // the bar comes later, with CreateDownloadBar, to lie above the panels made meanwhile.
    TGameDetailsView(QWidget *window, ViewHost &host, const Core &core);
    void CreateDownloadBar();

    // Places the panel and the bar for the window's size on its screen.
    void Layout();
    void Layout(const GameDetailsGeometry &g);
    // The launcher's own update shows the bar in the middle of the window.
    void CentreDownloadBar();
    void LoadPictures();
    // The details of row: its cover, and its buttons as the last scan found the game.
    void Open(std::int16_t row);
    // Play, Install and Delete as the installations, the window check and the service show the
    // selected game, and its facts; the bar hidden and emptied.
    void ShowInstallState();
    // Lines the facts plate shows under the game's sizes and versions (a verify's result, the
    // playtime, a place in the queue); empty for none.
    void SetMoreFacts(const QStringList &lines);
    // Looks whether the selected game's window is open (Play and Delete wait for it to close).
    // Gives whether the chat may run: not while one of the service's own games runs; nothing
    // when no game is selected.
    std::optional<bool> CheckGameWindow();

    // --- The buttons (JobButtons.cpp, PlayGame.cpp) ---
    void BtnInstallClick();
    void BtnPlayClick();
    void BtnDeleteClick();
    // After the player confirmed the delete; keepPlayersFiles: only the game's own files go.
    void StartGameDelete(GameId game, bool keepPlayersFiles = false);
    void BtnCancelClick();
    // Pause, or Resume once paused: the shown job's download stops keeping its part, or
    // continues from it.
    void BtnPauseClick();
    // Stops the shown job; keepDownload leaves what a download fetched for the next install.
    void StopJob(bool keepDownload);
    // The session ends (a logout): the downloads stop keeping their parts and stay listed,
    // to continue at the next login (ContinueJobs), which the bar then follows again.
    void HoldJobs();
    void ContinueJobs();
    // At start: the jobs the last run left listed (paused, queued, or cut short by the exit or
    // a kill) are listed again, held until the session opens; paused ones stay paused.
    void RestoreJobs();
    void StartUpdateDownload();
    // --- Verify and Repair of the installed game (VerifyRepair.cpp) ---
    void BtnVerifyClick();
    void BtnRepairClick();
    // --- Playtime (Playtime.cpp) ---
    // The sessions of games started here that ended since the last call go into their records.
    void RecordEndedSessions();

    // --- The jobs (JobSteps.cpp) ---
    // The plan of a job on the launcher's own folders (Temp, Games, the service's files).
    GameJobPlan PlanJob(GameJobKind kind, const QString &archiveName) const;
    // Shows the bar and adds the job to the list (it runs once nothing holds its folder); false
    // when the game's earlier job still runs.
    bool StartJob(const JobKey &key, GameJobPlan plan, const QString &title);
    // The job whose steps the bar shows: the one added last, while the player follows it
    // (nullptr while it is paused and its download has stopped).
    GameJob *ShownJob() const;
    std::optional<JobKey> ShownKey() const { return JobActive ? m_shownKey : std::nullopt; }
    // The step machine's two figures, read from the shown job's state: PendingJob 0 while it
    // downloads, 1 from its extraction or check on, 3 for a delete; StepNumber 1 to 4.
    std::uint16_t PendingJob() const;
    std::uint16_t StepNumber() const;
    // A job or a clean-up still holds a folder of Temp.
    bool TempFolderBusy() const;
    // Clears Temp off the UI thread, sparing every job's kept download.
    void CleanUpTemp();
    // At exit: the running job is told to stop (a download keeps what it fetched).
    void ExitCleanUp();
    // At start: what extractions killed mid-way left in Games goes, off the UI thread.
    void RemoveStaleStagingFolders();

    // --- The bar (DownloadBar.cpp) ---
    void ResetDownloadBar();
    void HideDownloadBar();
    // The bar of the running job, on whatever screen, with its Cancel.
    void ShowDownloadBar();
    // One frame of the engine tick: the delete's bar runs on, and the figures are painted.
    void FrameStep(double elapsedMs);
    // The bar wants the engine's frames: shown, or a job past its download.
    bool WantsFrames() const;
    void ShowDownloadProgress(const QString &title, const DownloadProgress &progress);
    void ShowDownloadRetrying(const DownloadProgress &kept);
    void ShowStepStatus(const QString &status);
    // The status line's width: up to Cancel while Cancel shows, up to the time left while a
    // time left shows, else the bar's width.
    void FitStatusLine();
    // The size and the speed share the bottom row: each gets what its text needs while both
    // fit, else the row in proportion to their needs.
    void FitFigureLines();

    // Free bytes of the current directory's file system; tests put in their own figure.
    std::function<std::int64_t()> FreeBytesQuery;
    QString DownloadBaseUrl;
    // Makes an update that fetches only what changed (the application gives it; unset, an
    // update downloads the whole update archive).
    ChangesOnlyUpdateFactory ChangesOnlyUpdates;
    // The player's download speed limit, which every job's download reads at each block.
    std::shared_ptr<SpeedLimit> DownloadLimit = std::make_shared<SpeedLimit>();

    std::int16_t SelectedGame = 0;
    // SelectedGame as a game; none when it names no catalog row.
    std::optional<GameId> Selected() const { return GameId::FromRow(SelectedGame); }
    bool JobActive = false;
    DownloadJobState DownloadJob;
    bool DownloadIdle = true;
    std::int32_t ProgressPercent = 0;
    // `Tag` of BtnPlay: 1 Play, 2 Update. `Tag` of BtnUpdate: the kind of the last download.
    int BtnPlayTag = 1;
    int BtnUpdateTag = 0;
    // After a cancel: the bar goes a moment later.
    QTimer DeleteTimer;

    TImage *PanelGames = nullptr;
    // The facts a player decides on: download size, size on disk, the versions.
    TImage *GameFacts = nullptr;
    QLabel *FactsText = nullptr;
    TImageButton *BtnBack = nullptr, *BtnPlay = nullptr, *BtnInstall = nullptr, *BtnDelete = nullptr,
        *BtnCancel = nullptr;
    // Beside Cancel while a game's download can pause: its picture says Pause, or Resume.
    TImageButton *BtnPause = nullptr;
    // Shown for an installed game: Verify, or Repair once a verify found damage.
    TImageButton *BtnVerify = nullptr, *BtnRepair = nullptr;
    TImage *DLInfo = nullptr;
    QLabel *LabelGlobalSpeed = nullptr, *LabelPerc = nullptr, *DLText1 = nullptr, *DLText2 = nullptr,
        *DLText3 = nullptr;
    TProgressBar *ProgressBarDownload = nullptr;
    TBusyIndicator *AniInd = nullptr;

signals:
    // A line for the console, and whether the error sound goes with it.
    void consoleLine(const QString &text);
    // A message box with text, or a question whose OK runs confirmed (told whether the option
    // offered meanwhile was ticked); the option, a check box, comes with questionOptionOffered
    // while the question is open.
    void messageShown(const QString &text);
    void questionAsked(const QString &text, const std::function<void(bool optionChecked)> &confirmed);
    void questionOptionOffered(const QString &text, bool checked);
    // The bar began to move: the engine's frames are wanted at once.
    void framesWanted();
    // The games on the disk may have changed: scan them again and show My Games.
    void libraryChanged();
    // A game's job ended well (after an install or update My Games starts from its first page;
    // after a delete the player goes back).
    void gameJobFinished(GameJobKind kind);
    // The launcher's installer is downloaded and checked, or its download or check failed.
    void launcherUpdateReady();
    void launcherUpdateFailed(const QString &message);
    // A download ended without its file: after the console line and the error sound.
    void downloadFailed(const QString &message);

private:
    void StartGameDownload(GameJobKind kind);
    void ShowJobState();
    void ShowJobProgress(const JobProgress &progress);
    void JobEnded(GameJob *job, JobEnd end, const QString &message, bool stopped);
    // A job that ended behind the one the bar follows: told in the console, the games rescanned.
    void EndUnseenJob(GameJob *job, JobEnd end, const QString &message);
    void FinishGameJob(GameJobKind kind);
    void EndJobAfterFailure(GameJobKind kind, const QString &message);
    void ShowCancelWhileCancellable();
    void ShowPauseWhilePausable();
    // The shown job's place in line or its pause, in the bar's status line; the facts plate
    // says the same of the selected game.
    void ShowQueueState();
    QString QueueFactOfSelectedGame() const;
    void FollowJob(const JobKey &key);
    void RestoreListedJobs(const std::vector<ListedJob> &jobs);
    GameJobPlan PlanGameDownload(GameJobKind kind, GameId game) const;
    void WatchJob(GameJob *job);
    void ShowFacts();
    void FitFactsPlate();

    void ShowProgressDisplay();
    bool DeleteBarRuns() const;
    void DeleteTimerTimer();
    // A job that ends while the window is in the background is told on the desktop; a failed
    // one is also one line on standard error.
    void ReportJobEnd(GameJobKind kind, std::optional<GameId> game, const QString &failure);
    static double DeleteWaitMs(const GameEntry &row);
    // A verify or a repair: the bar follows it and Cancel stops it.
    void StartCheckJob(BackgroundJob *job, const QString &status);
    void ShowCheckProgress(const JobProgress &progress, bool fetching);
    void VerifyEnded(JobEnd end);
    void RepairEnded(JobEnd end);
    void EndCheckJob();
    bool CheckJobRuns() const;
    // One job at a time: while one runs, a click that would start another only gets refusal
    // (a console line and the error sound). True when it was refused.
    bool RefusedWhileJobRuns(const QString &refusal);
    bool DeleteRefused(GameId game);

    QWidget *m_window;
    ViewHost &m_host;
    Core m_core;
    DesktopNotifier m_notifier;
    double m_deleteElapsedMs = 0;
    QStringList m_moreFacts;
    int m_factsMaxHeight = 0;
    // The status line's width beside Cancel and without it.
    int m_statusWidthBesideCancel = 0, m_statusFullWidth = 0;
    QRect m_figuresRow;
    int m_figuresGap = 0;
    // The job runs on the game it was started for, whatever the details screen shows meanwhile;
    // none before the first game job.
    std::optional<GameId> m_jobGame;
    std::optional<JobKey> m_shownKey;
    // The job list on the disk; saved at each change of the list, until the exit has held
    // the jobs (what the exit stops after that is to continue at the next start).
    JobListFile m_jobFile;
    bool m_savingJobs = true;
    QString m_jobTitle;
    // The verify or repair running (at most one, and never beside a game job).
    std::unique_ptr<VerifyJob> m_verify;
    std::unique_ptr<RepairJob> m_repair;
    QElapsedTimer m_checkClock;
    // What the last verify found damaged, for the Repair it offers.
    struct FoundDamage {
        GameId Game;
        std::shared_ptr<const GameManifest> Manifest; // the verify's own, not a copy
        std::vector<std::string> Paths;
        std::int64_t FetchBytes = 0;
    };
    std::optional<FoundDamage> m_damage;
    // The shown game's playtime line, once read from its record.
    QString m_playtimeFact;
    // Which Delete question is the latest: a count of the player's files for an older one is
    // not offered in it.
    int m_deleteQuestion = 0;
    void ReadPlaytime(GameId game);
    void StartPlaytimeJob(PlaytimeJob *job, GameId game);
};
