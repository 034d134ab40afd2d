// The launcher's one borderless main window. It owns the core objects and the views made of
// them (the chat panel, the login box) and wires them; the controls not yet in a view are its
// own, with handlers that are thin glue over the GUI-free core. Those handlers live in the
// folder of the subsystem that owns them (the file is named beside each group).
#pragma once

#include "catalog/FreeSpace.h"
#include "catalog/GameCatalog.h"
#include "chat/ChatRequestState.h"
#include "dialogs/ui/DialogHost.h"
#include "download/DownloadProgress.h"
#include "library/JobEndNotice.h"
#include "library/Installations.h"
#include "library/JobQueue.h"
#include "library/PlayerFolders.h"
#include "platform/BackgroundJob.h"
#include "platform/DesktopNotifier.h"
#include "platform/ResourcePack.h"
#include "platform/WaveData.h"
#include "platform/ui/GameWindowFinder.h"
#include "platform/ui/SoundPlayer.h"
#include "session/CredentialStore.h"
#include "session/InstallerVerifier.h"
#include "session/LocalSettings.h"
#include "session/ServerStatus.h"
#include "session/ServiceSession.h"
#include "window/EngineTick.h"
#include "window/WindowLayout.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeLine;
class TAbout;
class TBusyIndicator;
class TChatPanel;
class TConfig;
class TImage;
class TImageButton;
class TLoginBox;
class TMessageForm;
class TPulsingTitle;
class TProgressBar;
class GameJob;
struct GameJobPlan;
struct GameEntry;
class QVariantAnimation;

// SessionState: the session fields (LoggedIn, UserName, Status, ...) that Session keeps.
class TMainForm : public QWidget, public SessionState, public DialogHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The dialogs are created after the main window; the program entry hands them over.
    void AttachDialogs(TAbout *about, TConfig *config, TMessageForm *messageForm);
    // When a pack could not be registered: its file path (the program then ends).
    QString MissingPackFile() const { return m_missingPack; }
    // Message boxes open without blocking; tests switch them off and watch the signal.
    void SetMessageBoxesShown(bool shown) { m_showMessageBoxes = shown; }

    // --- What the dialogs see of the window (app/MainFrm.cpp) ---
    QWidget *DialogParent() override { return this; }
    QByteArray PackItem(const QString &name) const override;
    QString DialogMessage() const override { return MessageText; }
    QString VersionLine() const override { return QString::fromLatin1(VersionText); }
    bool SoundsOn() const override { return SoundsEnabled; }
    void SaveSoundsOn(bool on) override;

    // --- Lifecycle (app/MainFrm.cpp) ---
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery() const;
    void FormClose();
    void BtnMinimizeClick();
    void BtnExitClick();
    void ExitSequence();
    void AppEndTimerTimer();
    bool IsExiting() const { return m_exiting; }
    // A second start of the launcher asked for this window: shown, raised and activated.
    void BringToFront();
    // Tab order and accessible names of the controls (app/KeyboardAccess.cpp).
    void SetUpKeyboardAccess();

    // --- Assets and sounds (app/Assets.cpp) ---
    void LoadAssets();
    QPixmap LoadPicture(const QString &name) const override; // empty when missing
    void PlayClickSound() override;
    void PlayBackSound();
    void PlayExitSound();
    void PlayMessageSound() override;
    void PlayWhisperSound() override;
    void PlayErrorSound() override;
    void PlayStoreSound();
    void ShowGameCover(std::int16_t row);

    // --- Screens and navigation (app/ScreenNavigation.cpp) ---
    void ShowScreen();
    void BtnHomeClick();
    void BtnMyGamesClick();
    void BtnShopClick();
    void BtnNewsClick();
    void BtnSocialClick();
    void BtnBackClick();
    void QuorvelTxtClick();
    void BtnSettingsClick();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // --- Layout (app/MainLayout.cpp) ---
    void LayoutWindow();
    void LayoutGameDetails();
    TextUnits Units() const override { return m_units; }

    // --- Engine tick (app/MainEngineTick.cpp) ---
    void EngineTimerTimer();
    void EngineTick();
    // Back to 15 ms ticks at once when something starts to move (a drag, the download bar).
    void WakeEngineTimer();
    static constexpr int EngineFrameMs = 15;
    // A drag of the window that began at pressPoint (global) with button; the pointer is now at pointer.
    void StatusPanelMouseDown(QPoint pressPoint, QPoint pointer, Qt::MouseButton button = Qt::LeftButton);
    EngineSchedule &Schedule() { return m_schedule; }
    GameWindowFinder &GameWindows() { return *m_gameWindows; }

    // --- The login box (session/ui/LoginBox.h) ---
    TLoginBox *Login = nullptr;
    // --- The sound setting (app/MainFrm.cpp) ---
    void LoadConfig();
    void SaveConfig();

    // --- Login and logout (session/ui/SessionRequests.cpp) ---
    void NetLogInRequestCompleted(const LoginReply &reply);
    void LoginTOTimer(const QString &line);
    void StartGameDelete(std::int16_t row); // after the player confirmed the delete
    void LogOutBtnClick();
    void PlayerLogOutClick(); // the Log Out button: LogOutBtnClick, and the automatic login held
    // --- Keep-alive and server status (session/ui/ServerStatusHandlers.cpp) ---
    void NetCheckServerRequestCompleted(const ServerStatusReport &report);
    void CheckServerTOTimer(const ServerStatusReport &report);
    void ApplyServerStatus(const ServerStatusReport &report);

    // --- Web links, advertisements, news (session/ui/WebLinkHandlers.cpp) ---
    void BtnForgotPassClick();
    void BtnRegisterClick();
    void BtnInviteClick();
    void WebQuorvelClick();
    void BtnDonateClick();
    void ADSTimerTimer();
    void NewsTimerTimer();
    void ShowAdPage(); // loads page AdIndex, creating the web view the first time

    // --- Launcher self-update (session/ui/SelfUpdate.cpp; BtnUpdateClick too) ---
    // At start: reports the update an installer finished since the last run.
    void ShowUpdateMarker();
    // The publisher keys an installer must be signed with. The program keeps the build's own;
    // tests that sign with keys of their own set them here.
    void SetAcceptedPublisherKeys(const QStringList &keys) { m_publisherKeys = keys; }

    // --- The chat panel and console (chat/ui/ChatPanel.h) ---
    TChatPanel *Chat = nullptr;
    // The console line of the handlers in library/ui, which are still part of this class:
    // Chat->ConsoleWriteLine.
    void ConsoleWriteLine(const QString &text);

    // --- Shop (library/ui/ShopPage.cpp) ---
    void CountShopGames();
    void ShowStorePage();
    void OpenGameDetails(std::int16_t row);
    void ShopBtn01Click();
    void ShopBtn02Click();
    void BtnLeftShopClick();
    void BtnRightShopClick();
    void PanelStoreMouseWheel(int delta);
    void SearchEditKeyUp();
    void BtnClearSearchClick();
    // --- My Games (library/ui/MyGamesPage.cpp) ---
    void ScanInstalledGames();
    void ShowMyGamesPage();
    void BtnLeftClick();
    void BtnRightClick();
    void PanelMyGamesMouseWheel(int delta);
    void MyGameBtn01Click();
    void MyGameBtn02Click();
    // --- Jobs and play (library/ui/JobButtons.cpp, library/ui/PlayGame.cpp; the jobs' display in
    // library/ui/JobSteps.cpp) ---
    void BtnInstallClick();
    void BtnPlayClick();
    void BtnDeleteClick();
    void BtnCancelClick();
    // Stops the running job; keepDownload leaves what a download fetched for the next install.
    void StopJob(bool keepDownload);
    void BtnUpdateClick();
    bool CleanUpTemp();

    // ----- Fields (each owned by one subsystem) -----
    QByteArray LauncherVersion;
    QByteArray VersionText;
    QString CaptionText;
    QString DownloadBaseUrl;
    // Games/, Temp/ and every game's folder, below the directory the launcher started in.
    const PlayerFolders Folders = PlayerFolders::FromCurrentDirectory();
    // Per game: installed, version, folder (read again by ScanInstalledGames).
    Installations Installs{Folders};
    // Every game job and the launcher's update, each in its own folder below Temp.
    JobQueue Jobs{Folders};
    bool ChatAllowed = true;
    QString MessageText;
    bool SoundsEnabled = true;

    bool Dragging = false;
    std::int32_t DragOffsetX = 0, DragOffsetY = 0;
    QPoint CursorPos;
    std::int32_t ProgressPercent = 0;

    bool JobActive = false;
    // The step machine's two figures, read from the shown job's state: PendingJob 0 while it
    // downloads, 1 from its extraction or check on, 3 for a delete; StepNumber 1 to 4.
    std::uint16_t PendingJob() const;
    std::uint16_t StepNumber() const;
    double DeleteElapsedMs = 0;
    DownloadJobState DownloadJob;
    bool DownloadIdle = true;

    std::int16_t SelectedGame = 0;
    std::uint32_t ShopPage = 0, MyGamesPage = 0, InstalledCount = 0, ShopCount = 0;
    std::int32_t AdIndex = 0;
    std::int16_t NewsIndex = 0;
    std::uint16_t ScreenState = 0;
    std::int16_t PreviousScreen = 0;

    LocalSettings Settings;
    // The saved password: in the desktop's keyring when there is one, else in Settings' file.
    CredentialStore Credentials{Settings};
    ResourcePack ImagePack, SoundPack;
    WaveData SoundClick, SoundClickBack, SoundClickExit, SoundMessage, SoundMessageWhisper, SoundError,
        SoundStore;
    SoundPlayer Sounds;

    // ----- The session with the service: its three clients, guard timers and chat requests -----
    // (its reports reach the handlers above through session/ui/ServiceClients.cpp)
    ServiceSession Session{*this};

    // ----- Timers -----
    QTimer EngineTimer, AppEndTimer, ADSTimer, NewsTimer, DeleteTimer;

    // ----- Controls -----
    TImage *Pozadina = nullptr;
    // Status bar
    TImage *StatusPanel = nullptr;
    TPulsingTitle *QuorvelTxt = nullptr;
    TImageButton *BtnUpdate = nullptr, *BtnSettings = nullptr, *BtnMinimize = nullptr, *BtnExit = nullptr,
        *LogOutBtn = nullptr;
    QLabel *EMailText = nullptr;
    // Menu column
    TImage *PanelInfo = nullptr;
    TImageButton *BtnHome = nullptr, *BtnMyGames = nullptr, *BtnShop = nullptr, *BtnNews = nullptr,
        *BtnSocial = nullptr, *BtnDonate = nullptr;
    QLabel *LPText2 = nullptr;
    // Content panels
    TImage *PanelHome = nullptr, *HomeText1 = nullptr, *News = nullptr;
    TImage *PanelMyGames = nullptr, *PLText1 = nullptr, *MG1Bckg = nullptr, *MG2Bckg = nullptr;
    TImageButton *MyGameBtn01 = nullptr, *MyGameBtn02 = nullptr, *BtnLeft = nullptr, *BtnRight = nullptr;
    QLabel *InstText01 = nullptr, *InstText02 = nullptr;
    TImage *PanelStore = nullptr, *PMText1 = nullptr, *G1Bckg = nullptr, *G2Bckg = nullptr;
    TImageButton *ShopBtn01 = nullptr, *ShopBtn02 = nullptr, *BtnLeftShop = nullptr, *BtnRightShop = nullptr,
        *BtnClearSearch = nullptr;
    QLabel *GameText01 = nullptr, *GameText02 = nullptr, *ShopText1 = nullptr;
    QLineEdit *SearchEdit = nullptr;
    TImage *PanelNews = nullptr, *NewsText1 = nullptr, *NewsPaperBckg = nullptr;
    QPlainTextEdit *NewsMemo = nullptr;
    TImage *PanelSocial = nullptr, *SocialText1 = nullptr, *WebQuorvel = nullptr, *QRCode = nullptr;
    TImageButton *BtnInvite = nullptr;
    TImage *ADS = nullptr;
    QWidget *ADSBrowser = nullptr; // the web view (platform/ui/AdsView.h), made at the first advertisement
    // Game details and download bar
    TImage *PanelGames = nullptr;
    TImageButton *BtnBack = nullptr, *BtnPlay = nullptr, *BtnInstall = nullptr, *BtnDelete = nullptr,
        *BtnCancel = nullptr;
    TImage *DLInfo = nullptr;
    QLabel *LabelGlobalSpeed = nullptr, *LabelPerc = nullptr, *DLText1 = nullptr, *DLText2 = nullptr,
        *DLText3 = nullptr;
    TProgressBar *ProgressBarDownload = nullptr;
    TBusyIndicator *AniInd = nullptr;
    // The title's pulse
    QTimeLine *QuorvelTxtAnimation = nullptr, *ColorAnimation1 = nullptr;

    TAbout *About = nullptr;
    TConfig *Config = nullptr;
    TMessageForm *MessageForm = nullptr;

signals:
    void configFileError(const QString &text);
    // The exit sequence began: the launcher ends about 1.5 s later.
    void exitStarted();
    // An interface sound started; item is its name in the sound pack ("SndError", ...).
    void soundPlayed(const QString &item);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the controls (app/MainFrmComponents.cpp and the subsystem files).
    void CreateComponents();
    void CreateStatusBar();
    void CreateMenuColumn();
    void CreateContentPanels();
    void CreateLibraryPanels();  // library/ui/LibraryPanels.cpp
    void CreateDownloadBar();    // library/ui/LibraryPanels.cpp
    void ConnectServiceSession(); // session/ui/ServiceClients.cpp
    void OpenSession(const LoginReply &granted); // session/ui/SessionRequests.cpp
    void PlaySoundItem(const WaveData &sound, const char *item); // app/Assets.cpp
    void StartTitlePulse();      // app/ScreenNavigation.cpp
    void MakeDraggable(QWidget *surface);
    void ConnectHandlers();
    void ApplyLayoutFonts();
    void ShowMessageBox(const QString &text);
    void ResetDownloadBar();
    void HideDownloadBar();
    void ShowDownloadBar(); // library/ui/LibraryPanels.cpp
    void ShowCancelWhileCancellable();
    void RestoreFullShop();
    void OpenMyGamesSlot(int row);
    void ShowProgressDisplay();
    bool EngineFramesWanted() const;
    void PaceEngineTimer(std::uint32_t now);
    void CheckGameWindow();
    void ChatPollStep();
    QScreen *CurrentScreen() const;
    void RunVerifiedInstaller(const InstallerVerification &verification); // session/ui/SelfUpdate.cpp
    void EndSelfUpdate(const QString &reason);                             // session/ui/SelfUpdate.cpp

    EngineSchedule m_schedule;
    std::unique_ptr<GameWindowFinder> m_gameWindows;
    TextUnits m_units;
    QSet<QObject *> m_dragSurfaces;
    // A press on a drag surface, until the pointer has moved far enough with its button held to
    // begin the drag, or the button is released (a click never moves the window).
    std::optional<QPoint> m_dragPressPoint;
    Qt::MouseButton m_dragPressButton = Qt::NoButton;
    QString m_missingPack;
    bool m_showMessageBoxes = true;
    bool m_exiting = false;
    bool m_created = false;
    QStringList m_publisherKeys = builtInPublisherKeys();

public:
    // `Tag` of BtnPlay: 1 Play, 2 Update. `Tag` of BtnUpdate: the kind of the last download.
    int BtnPlayTag = 1;
    int BtnUpdateTag = 0;

    // ----- Game library jobs: downloads, install, update, delete, play (library/, download/) -----
public:
    // Writes the figures of one download report into DownloadJob (the engine tick shows them).
    void ShowDownloadProgress(const QString &title, const DownloadProgress &progress);
    void ShowDownloadRetrying(const DownloadProgress &kept);
    void StartUpdateDownload();     // library/ui/JobButtons.cpp
    void DeleteTimerTimer();        // library/ui/JobSteps.cpp
    bool ExitCleanUp();
    void RemoveStaleStagingFolders();
    void StoreAnimXFinish();        // library/ui/ShopPage.cpp
    void StoreAnimYFinish();
    // A job or a clean-up still holds a folder of Temp.
    bool TempFolderBusy() const;

    // The Shop button's bounce (horizontal and vertical scale of BtnShop).
    QVariantAnimation *StoreAnimX = nullptr, *StoreAnimY = nullptr;
    // Free bytes of the current directory's file system; tests put in their own figure.
    std::function<std::int64_t()> FreeBytesQuery = FreeSpace::FreeBytesOfCurrentDirectory;

signals:
    // A download ended without its file: after the console line and the error sound.
    void downloadFailed(const QString &message);

private:
    void StartGameDownload(GameJobKind kind, const QString &fileName);
    // A job that ends while the window is in the background is told on the desktop; a failed
    // one is also one line on standard error.
    void ReportJobEnd(GameJobKind kind, int row, const QString &failure);
    DesktopNotifier Notifier;
    // The plan of a job on the launcher's own folders (Temp, Games, the service's files).
    GameJobPlan PlanJob(GameJobKind kind, const QString &archiveName) const;
    // Shows the bar and adds the job to the list (it runs once nothing holds its folder); false
    // when the game's earlier job still runs.
    bool StartJob(const JobKey &key, GameJobPlan plan, const QString &title);
    // The job whose steps the bar shows: the one added last, while the player follows it.
    GameJob *ShownJob() const;
    void ShowJobState();
    void ShowJobProgress(const JobProgress &progress);
    void JobEnded(GameJob *job, JobEnd end, const QString &message, bool stopped);
    void FinishGameJob(GameJobKind kind);
    void EndJobAfterFailure(GameJobKind kind, const QString &message);
    void ShowStepStatus(const QString &status);
    bool DeleteBarRuns() const;
    static double DeleteWaitMs(const GameEntry &row);
    void StartShopBounce();

    // The job runs on the row it was started for, whatever the details screen shows meanwhile.
    std::int16_t JobRow = 0;
    QString JobTitle;
    // What the launcher update's check found, for the installer to run.
    std::shared_ptr<InstallerVerification> LauncherCheck;
    QRect ShopButtonRest; // BtnShop's geometry before a bounce
};

