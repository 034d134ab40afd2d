// The launcher's one borderless main window. It owns every control and every field of the
// running launcher; its handlers are thin glue over the GUI-free core. The handlers live in
// the folder of the subsystem that owns them (the file is named beside each group).
#pragma once

#include "app/EngineTick.h"
#include "app/GameCatalog.h"
#include "app/WindowLayout.h"
#include "download/DownloadJob.h"
#include "library/FreeSpace.h"
#include "library/JobEndNotice.h"
#include "platform/DesktopNotifier.h"
#include "chat/ChatHistory.h"
#include "platform/GameWindowFinder.h"
#include "platform/ResourcePack.h"
#include "platform/SoundPlayer.h"
#include "platform/WaveData.h"
#include "session/CredentialStore.h"
#include "session/InstallerVerifier.h"
#include "session/LocalSettings.h"
#include "session/ServiceSession.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeLine;
class TAbout;
class TBusyIndicator;
class TConfig;
class TImage;
class TImageButton;
class TMessageForm;
class TPulsingTitle;
class TProgressBar;
class ExtractionJob;
class FolderRemovalJob;
class QVariantAnimation;

// SessionState: the session fields (LoggedIn, UserName, Status, ...) that Session keeps.
class TMainForm : public QWidget, public SessionState {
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
    QPixmap LoadPicture(const QString &name) const; // empty when missing
    void PlayClickSound();
    void PlayBackSound();
    void PlayExitSound();
    void PlayMessageSound();
    void PlayWhisperSound();
    void PlayErrorSound();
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
    void LayoutChatPanel();
    TextUnits Units() const { return m_units; }

    // --- Engine tick (app/MainEngineTick.cpp) ---
    void EngineTimerTimer();
    void EngineTick();
    // Back to 15 ms ticks at once when something starts to move (a drag, the download bar).
    void WakeEngineTimer();
    static constexpr int EngineFrameMs = 15;
    void StatusPanelMouseDown();
    EngineSchedule &Schedule() { return m_schedule; }
    GameWindowFinder &GameWindows() { return *m_gameWindows; }

    // --- Local settings seen from the login box (session/LoginBox.cpp) ---
    void LoadSavedCredentials();
    // Returns false when the password could not be saved (see LocalSettings::SaveCredentials).
    bool SaveCredentials();
    void LoadConfig();
    void SaveConfig();
    void ShowPassClick();
    void OKBtnClick();

    // --- Login and logout (session/SessionRequests.cpp) ---
    void NetLogInRequestCompleted(const LoginReply &reply);
    void LoginTOTimer(const QString &line);
    void StartGameDelete(std::int16_t row); // after the player confirmed the delete
    void LogOutBtnClick();
    void PlayerLogOutClick(); // the Log Out button: LogOutBtnClick, and the automatic login held
    // --- Keep-alive and server status (session/ServerStatusHandlers.cpp) ---
    void NetCheckServerRequestCompleted(const ServerStatusReport &report);
    void CheckServerTOTimer(const ServerStatusReport &report);
    void ApplyServerStatus(const ServerStatusReport &report);

    // --- Web links, advertisements, news (session/WebLinkHandlers.cpp) ---
    void BtnForgotPassClick();
    void BtnRegisterClick();
    void BtnInviteClick();
    void WebQuorvelClick();
    void BtnDonateClick();
    void ADSTimerTimer();
    void NewsTimerTimer();
    void ShowAdPage(); // loads page AdIndex, creating the web view the first time

    // --- Launcher self-update (session/SelfUpdate.cpp; BtnUpdateClick and SelfUpdateStep too) ---
    // At start: reports the update an installer finished since the last run.
    void ShowUpdateMarker();
    // The publisher keys an installer must be signed with. The program keeps the build's own;
    // tests that sign with keys of their own set them here.
    void SetAcceptedPublisherKeys(const QStringList &keys) { m_publisherKeys = keys; }

    // --- Console (chat/ConsoleOutput.cpp) ---
    void ConsoleWriteLine(const QByteArray &utf8);
    void ConsoleWriteLine(const QString &text);
    void ConsoleAddLine(const QString &text); // appends without showing the panel
    void ConsoleClear();
    void ChatPanelTimerTimer();

    // --- Chat input (chat/ChatInput.cpp) ---
    void OpenChatInput();
    void RunChatCommand();
    void ChatEditKeyDown(int key);
    // --- Chat protocol (chat/ChatRequests.cpp) ---
    void ApplyChatLine(const QString &line);
    void NetHTTPChatRequestCompleted(const ChatReplyLine &reply);
    void ChatTOTimer(const QString &line);

    // --- Shop (library/ShopPage.cpp) ---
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
    // --- My Games (library/MyGamesPage.cpp) ---
    void ScanInstalledGames();
    void ShowMyGamesPage();
    void BtnLeftClick();
    void BtnRightClick();
    void PanelMyGamesMouseWheel(int delta);
    void MyGameBtn01Click();
    void MyGameBtn02Click();
    // --- Jobs and play (library/JobSteps.cpp; the download and extraction jobs plug in there) ---
    void SelfUpdateStep();
    void InstallStep();
    void UpdateStep();
    void DeleteStep();
    void BtnInstallClick();
    void BtnPlayClick();
    void BtnDeleteClick();
    void BtnCancelClick();
    void BtnUpdateClick();
    bool CleanUpTemp();

    // ----- Fields (each owned by one subsystem) -----
    QByteArray LauncherVersion;
    QByteArray VersionText;
    QString CaptionText;
    QString DownloadBaseUrl;
    bool CredentialsSaved = false;
    // The saved password is still being read from the keyring: no automatic login until it
    // arrives (or is found lost).
    bool SavedPasswordPending = false;
    bool ChatAllowed = true;
    ChatInputHistory ChatHistory;
    QString MessageText;
    bool SoundsEnabled = true;

    bool Dragging = false;
    std::int32_t DragOffsetX = 0, DragOffsetY = 0;
    QPoint CursorPos;
    std::int32_t ProgressPercent = 0;

    bool StepDone = false;
    bool JobActive = false;
    std::uint16_t StepNumber = 1;
    std::uint16_t PendingJob = 0;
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
    // (its reports reach the handlers above through session/ServiceClients.cpp)
    ServiceSession Session{*this};

    // ----- Timers -----
    QTimer EngineTimer, AppEndTimer, ChatPanelTimer, ADSTimer, NewsTimer, InstallTimer, DeleteTimer;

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
    // Login box
    TImage *LogInForm = nullptr, *FrameBckg = nullptr;
    QLabel *TextUser = nullptr, *TextPass = nullptr;
    QLineEdit *EMailEdit = nullptr, *PasswordEdit = nullptr;
    TImageButton *ShowPass = nullptr, *OKBtn = nullptr, *BtnForgotPass = nullptr, *BtnRegister = nullptr;
    QCheckBox *CheckBoxSave = nullptr;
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
    QWidget *ADSBrowser = nullptr; // the web view (platform/AdsView.h), made at the first advertisement
    // Game details and download bar
    TImage *PanelGames = nullptr;
    TImageButton *BtnBack = nullptr, *BtnPlay = nullptr, *BtnInstall = nullptr, *BtnDelete = nullptr,
        *BtnCancel = nullptr;
    TImage *DLInfo = nullptr;
    QLabel *LabelGlobalSpeed = nullptr, *LabelPerc = nullptr, *DLText1 = nullptr, *DLText2 = nullptr,
        *DLText3 = nullptr;
    TProgressBar *ProgressBarDownload = nullptr;
    TBusyIndicator *AniInd = nullptr;
    // Chat panel
    TImage *ChatPanel = nullptr;
    QPlainTextEdit *ChatAll = nullptr;
    QLineEdit *ChatEdit = nullptr;
    // The title's pulse
    QTimeLine *QuorvelTxtAnimation = nullptr, *ColorAnimation1 = nullptr;

    TAbout *About = nullptr;
    TConfig *Config = nullptr;
    TMessageForm *MessageForm = nullptr;

signals:
    void configFileError(const QString &text);
    // The exit sequence began: the launcher ends about 1.5 s later.
    void exitStarted();
    void consoleLineWritten(const QString &text);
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
    void CreateLoginBox();       // session/LoginBox.cpp
    void CreateLibraryPanels();  // library/LibraryPanels.cpp
    void CreateDownloadBar();    // library/LibraryPanels.cpp
    void CreateChatPanel();      // chat/ConsoleOutput.cpp
    void ConnectServiceSession(); // session/ServiceClients.cpp
    void OpenSession(const LoginReply &granted); // session/SessionRequests.cpp
    void PlaySoundItem(const WaveData &sound, const char *item); // app/Assets.cpp
    void StartTitlePulse();      // app/ScreenNavigation.cpp
    void MakeDraggable(QWidget *surface);
    void ConnectHandlers();
    void ApplyLayoutFonts();
    void ShowMessageBox(const QString &text);
    void ShowCredentials(const SavedCredentials &credentials);
    void ConnectCredentialStore(); // session/LoginBox.cpp
    void ResetDownloadBar();
    void HideDownloadBar();
    void RestoreFullShop();
    void OpenMyGamesSlot(int row);
    void ShowProgressDisplay();
    bool EngineFramesWanted() const;
    void PaceEngineTimer(std::uint32_t now);
    void CheckGameWindow();
    void ChatPollStep();
    QScreen *CurrentScreen() const;
    void RunVerifiedInstaller(const InstallerVerification &verification); // session/SelfUpdate.cpp
    void EndSelfUpdate(const QString &reason);                             // session/SelfUpdate.cpp

    EngineSchedule m_schedule;
    std::unique_ptr<GameWindowFinder> m_gameWindows;
    TextUnits m_units;
    QSet<QObject *> m_dragSurfaces;
    QString m_missingPack;
    bool m_showMessageBoxes = true;
    bool m_exiting = false;
    bool m_created = false;
    int m_chatPanelTag = 0;
    QStringList m_publisherKeys = builtInPublisherKeys();

public:
    // `Tag` of ChatPanel: 1 while the chat input is open.
    int ChatPanelTag() const { return m_chatPanelTag; }
    void SetChatPanelTag(int tag) { m_chatPanelTag = tag; }
    // `Tag` of BtnPlay: 1 Play, 2 Update. `Tag` of BtnUpdate: the kind of the last download.
    int BtnPlayTag = 1;
    int BtnUpdateTag = 0;

    // ----- Game library jobs: downloads, install, update, delete, play (library/, download/) -----
public:
    // Downloads DownloadBaseUrl + fileName into Temp with `title` in the download bar: the bar
    // is shown and the job marked active; a whole file hands over to the engine tick's steps
    // (PendingJob 1); a failure is reported and ends the job (download/DownloadBar.cpp).
    void StartDownload(const QString &fileName, const QString &title,
                       DownloadSettings settings = DownloadSettings::FromEnvironment());
    // Writes the figures of one progress report into DownloadJob (the engine tick shows them).
    void ShowDownloadProgress(const QString &title, const DownloadProgress &progress);
    void StartUpdateDownload();     // library/JobButtons.cpp
    void InstallTimerTimer();       // library/JobSteps.cpp
    void DeleteTimerTimer();
    bool ExitCleanUp();
    void RemoveStaleStagingFolders();
    void StoreAnimXFinish();        // library/ShopPage.cpp
    void StoreAnimYFinish();
    bool TempCleanUpRunning() const { return TempRemoval != nullptr; }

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
    void DownloadEnded(DownloadState state, const QString &message);
    void AdvanceGameJob();
    void StartExtraction();
    void StartGameFolderRemoval();
    void FinishDeleteWaitWhenDone();
    void AwaitTempCleanUp();
    void ShowStepStatus(const QString &status);
    void EndJobAfterFailure(const QString &message);
    void FinishGameJob();
    void StartShopBounce();

    ::DownloadJob *ActiveDownload = nullptr;
    ExtractionJob *ActiveExtraction = nullptr;
    FolderRemovalJob *GameRemoval = nullptr;
    FolderRemovalJob *TempRemoval = nullptr;
    std::function<void()> AfterTempCleanUp; // a download waiting for the Temp folder to be gone
    bool StepAwaitsTempCleanUp = false;
    bool GameFolderGone = false;
    // The job runs on the row and kind it was started for, whatever the details screen shows
    // meanwhile.
    GameJobKind JobKind = GameJobKind::None;
    std::int16_t JobRow = 0;
    QString JobArchiveName;
    QRect ShopButtonRest; // BtnShop's geometry before a bounce
};

// Fonts of the launcher: one family, sized in pixels by the text units.
QFont LauncherFont(double pixelSize, bool bold = false);
