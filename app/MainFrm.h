// The launcher's one borderless main window. It owns the core objects and the views made of
// them (the chat panel, the login box, the shop, My Games, the game details with the download
// bar, the self-update) and wires them; the controls not yet in a view are its own, with
// handlers that are thin glue over the GUI-free core (the file is named beside each group).
#pragma once

#include "catalog/GameCatalog.h"
#include "chat/ChatRequestState.h"
#include "dialogs/ui/DialogHost.h"
#include "library/Installations.h"
#include "library/JobQueue.h"
#include "library/PlayerFolders.h"
#include "platform/BackgroundJob.h"
#include "platform/ResourcePack.h"
#include "platform/WaveData.h"
#include "platform/ui/GameWindowFinder.h"
#include "platform/ui/GamepadInput.h"
#include "platform/ui/SoundPlayer.h"
#include "session/CredentialStore.h"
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
class TGameDetailsView;
class TMyGamesView;
class TSelfUpdate;
class TShopView;
class TStatusBar;
class TImage;
class TImageButton;
class TLoginBox;
class TMenuColumn;
class TMessageForm;
class TPulsingTitle;
class QVariantAnimation;

// SessionState: the session fields (LoggedIn, UserName, Status, ...) that Session keeps.
class TMainForm : public QWidget, public SessionState, public DialogHost {
    Q_OBJECT
public:
    // The window shows `catalog` (a copy of it, unchanged while the window lives).
    explicit TMainForm(const TGameCatalog &catalog = GameCatalog(), QWidget *parent = nullptr);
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
    double SpeedLimitMB() const override;
    void SaveSettings(bool soundsOn, double speedLimitMB) override;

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
    // --- The game controller (app/GamepadHook.cpp) ---
    void ConnectGamepad();
    void GamepadAction(GamepadInput::Action action);
    GamepadInput *Gamepad = nullptr;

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
    // For the window's screen, or for a screen screenWidth wide.
    void LayoutWindow(int screenWidth = 0);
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

    // --- Login and logout (app/SessionRequests.cpp) ---
    void NetLogInRequestCompleted(const LoginReply &reply);
    void LoginTOTimer(const QString &line);
    void LogOutBtnClick();
    void PlayerLogOutClick(); // the Log Out button: LogOutBtnClick, and the automatic login held
    // --- Keep-alive and server status (app/ServerStatusHandlers.cpp) ---
    void NetCheckServerRequestCompleted(const ServerStatusReport &report);
    void CheckServerTOTimer(const ServerStatusReport &report);
    void ApplyServerStatus(const ServerStatusReport &report);

    // --- Web links, advertisements, news (app/WebLinkHandlers.cpp) ---
    void BtnForgotPassClick();
    void BtnRegisterClick();
    void BtnInviteClick();
    void WebQuorvelClick();
    void BtnDonateClick();
    void ADSTimerTimer();
    void NewsTimerTimer();
    void ShowAdPage(); // loads page AdIndex, creating the web view the first time

    // --- Launcher self-update (session/ui/SelfUpdate.h) ---
    TSelfUpdate *Updater = nullptr;

    // --- The chat panel and console (chat/ui/ChatPanel.h) ---
    TChatPanel *Chat = nullptr;
    void ConsoleWriteLine(const QString &text);

    // --- The game library's views (library/ui/) ---
    TShopView *Shop = nullptr;
    TMyGamesView *MyGames = nullptr;
    TGameDetailsView *Details = nullptr;
    // Opens the details screen of row (app/ScreenNavigation.cpp).
    void OpenGameDetails(std::int16_t row);
    // Looks at the disk again: My Games' list and the details' buttons follow.
    void ScanInstalledGames();

    // ----- Fields (each owned by one subsystem) -----
    QByteArray LauncherVersion;
    QByteArray VersionText;
    QString CaptionText;
    QString DownloadBaseUrl;
    const TGameCatalog Catalog;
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
    // (its reports reach the handlers above through ConnectServiceSession)
    ServiceSession Session{*this};

    // ----- Timers -----
    QTimer EngineTimer, AppEndTimer, ADSTimer, NewsTimer;

    // ----- Controls -----
    TImage *Pozadina = nullptr;
    // The status bar and the menu column (app/StatusBar.h, app/MenuColumn.h).
    TStatusBar *StatusBar = nullptr;
    TMenuColumn *Menu = nullptr;
    // Content panels
    TImage *PanelHome = nullptr, *HomeText1 = nullptr, *News = nullptr;
    TImage *PanelNews = nullptr, *NewsText1 = nullptr, *NewsPaperBckg = nullptr;
    QPlainTextEdit *NewsMemo = nullptr;
    TImage *PanelSocial = nullptr, *SocialText1 = nullptr, *WebQuorvel = nullptr, *QRCode = nullptr;
    TImageButton *BtnInvite = nullptr;
    TImage *ADS = nullptr;
    QWidget *ADSBrowser = nullptr; // the web view (platform/ui/AdsView.h), made at the first advertisement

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
    void CreateContentPanels();
    void ConnectServiceSession(); // app/SessionRequests.cpp
    void OpenSession(const LoginReply &granted); // app/SessionRequests.cpp
    void PlaySoundItem(const WaveData &sound, const char *item); // app/Assets.cpp
    void MakeDraggable(QWidget *surface);
    void ConnectHandlers();
    void ApplyLayoutFonts();
    void ShowMessageBox(const QString &text);
    void ConnectLibraryViews();
    // A card of My Games without a game: the Shop button bounces and the console says why.
    void PointAtShop();
    bool EngineFramesWanted() const;
    void PaceEngineTimer(std::uint32_t now);
    void CheckGameWindow();
    void ChatPollStep();
    QScreen *CurrentScreen() const;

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

signals:
    // A download ended without its file: after the console line and the error sound.
    void downloadFailed(const QString &message);

private:
    QRect ShopButtonRest; // BtnShop's geometry before a bounce
};

