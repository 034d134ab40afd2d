// The launcher's one borderless main window. It creates the core objects and the views made of
// them (the status bar, the menu column, the login box, the home, news and social screens, the
// shop, My Games, the game details with the download bar, the advertisement column, the chat
// panel, the self-update), wires them, shows the screens and runs the exit sequence.
#pragma once

#include "app/Assets.h"

#include "catalog/GameCatalog.h"
#include "library/Installations.h"
#include "library/JobQueue.h"
#include "library/PlayerFolders.h"
#include "platform/ui/GameWindowFinder.h"
#include "platform/ui/GamepadInput.h"
#include "session/CredentialStore.h"
#include "session/LocalSettings.h"
#include "session/ServiceSession.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class DialogHost;
class QScreen;
class TAdsColumn;
class TAbout;
class TChatPanel;
class TConfig;
class TEngineLoop;
class TGameDetailsView;
class THomePanel;
class TImage;
class TLoginBox;
class TMenuColumn;
class TMessageForm;
class TMyGamesView;
class TNewsPanel;
class TSelfUpdate;
class TSessionController;
class TShopView;
class TSocialPanel;
class TStatusBar;
class TWindowDialogs;
class TWindowDrag;

// SessionState: the session fields (LoggedIn, UserName, Status, ...) that Session keeps.
class TMainForm : public QWidget, public SessionState {
    Q_OBJECT
public:
    // The window shows `catalog` (a copy of it, unchanged while the window lives).
    explicit TMainForm(const TGameCatalog &catalog = GameCatalog(), QWidget *parent = nullptr);
    ~TMainForm() override;

    // The dialogs are created after the main window; the program entry hands them over.
    void AttachDialogs(TAbout *about, TConfig *config, TMessageForm *messageForm);
    // What the dialogs are made with.
    DialogHost &DialogSide();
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
    // --- The game controller (app/GamepadHook.cpp) ---
    void ConnectGamepad();
    void GamepadAction(GamepadInput::Action action);
    GamepadInput *Gamepad = nullptr;

    // --- Screens and navigation (app/ScreenNavigation.cpp) ---
    void ShowScreen();
    void BtnBackClick();
    // Opens the details screen of row.
    void OpenGameDetails(std::int16_t row);
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Looks at the disk again: My Games' list and the details' buttons follow.
    void ScanInstalledGames();

    // --- Layout (app/MainLayout.cpp) ---
    // For the window's screen, or for a screen screenWidth wide.
    void LayoutWindow(int screenWidth = 0);

    // ----- The core objects -----
    const TGameCatalog Catalog;
    // Games/, Temp/ and every game's folder, below the directory the launcher started in.
    const PlayerFolders Folders = PlayerFolders::FromCurrentDirectory();
    // Per game: installed, version, folder (read again by ScanInstalledGames).
    Installations Installs{Folders};
    // Every game job and the launcher's update, each in its own folder below Temp.
    JobQueue Jobs{Folders};
    LocalSettings Settings;
    // The saved password: in the desktop's keyring when there is one, else in Settings' file.
    CredentialStore Credentials{Settings};
    // The pictures, the sounds and the text units every view gets.
    TAssets Assets;
    // The session with the service: its three clients, guard timers and chat requests.
    ServiceSession Session{*this};
    std::unique_ptr<GameWindowFinder> GameWindows;

    QString CaptionText;
    std::uint16_t ScreenState = 0;
    std::int16_t PreviousScreen = 0;
    QTimer AppEndTimer;

    // ----- The views, in the window's stacking order from the bottom -----
    TImage *Pozadina = nullptr;
    TStatusBar *StatusBar = nullptr;
    TMenuColumn *Menu = nullptr;
    THomePanel *Home = nullptr;
    TNewsPanel *NewsScreen = nullptr;
    TSocialPanel *Social = nullptr;
    TMyGamesView *MyGames = nullptr;
    TShopView *Shop = nullptr;
    TGameDetailsView *Details = nullptr;
    TAdsColumn *Ads = nullptr;
    TLoginBox *Login = nullptr;
    TSelfUpdate *Updater = nullptr;
    TChatPanel *Chat = nullptr;

    // ----- What runs the views: the session's screens, the dialogs, the drag, the engine -----
    TSessionController *SessionControl = nullptr;
    std::unique_ptr<TWindowDialogs> Dialogs;
    TWindowDrag *Drag = nullptr;
    TEngineLoop *Engine = nullptr;

signals:
    void configFileError(const QString &text);
    // The exit sequence began: the launcher ends about 1.5 s later.
    void exitStarted();
    // A download ended without its file: after the console line and the error sound.
    void downloadFailed(const QString &message);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the views and wiring them (app/MainFrmComponents.cpp).
    void CreateComponents();
    void ConnectHandlers();
    void ConnectLibraryViews();
    void LoadAssets();
    void ShowMessageBox(const QString &text);
    // A card of My Games without a game: the Shop button bounces and the console says why.
    void PointAtShop();
    QScreen *CurrentScreen() const;

    QString m_missingPack;
    bool m_showMessageBoxes = true;
    bool m_exiting = false;
    bool m_created = false;
};
