// The session as the window shows it: what the service session reports reaches the views
// (the chat panel takes the chat's replies itself): a login's reply and the session a granted
// login opens, the log-out button, the keep-alive's status replies and time-outs; and the
// sound setting's file. What it means for the screens goes out as signals to the window.
#pragma once

#include <QByteArray>
#include <QObject>
#include <cstdint>

class LocalSettings;
class ServiceSession;
class TAdsColumn;
class TAssets;
class TChatPanel;
class TGameDetailsView;
class THomePanel;
class TImage;
class TLoginBox;
class TMenuColumn;
class TMyGamesView;
class TShopView;
class TStatusBar;
class QWidget;
struct LoginReply;
struct ServerStatusReport;
struct SessionState;

class TSessionController : public QObject {
    Q_OBJECT
public:
    // The views a session changes; the window's background shows the session's picture.
    struct Views {
        TImage *Background;
        TStatusBar *StatusBar;
        TMenuColumn *Menu;
        TLoginBox *Login;
        TChatPanel *Chat;
        TShopView *Shop;
        TMyGamesView *MyGames;
        TGameDetailsView *Details;
        THomePanel *Home;
        TAdsColumn *Ads;
    };
    TSessionController(QWidget &window, ServiceSession &session, const SessionState &state, LocalSettings &settings,
                       TAssets &assets, const Views &views);

    // --- The sound setting ---
    void LoadConfig();
    void SaveConfig();
    // The speed limit the running download keeps to (0: none), and both settings saved.
    double SpeedLimitMB() const;
    void SaveSettings(bool soundsOn, double speedLimitMB);

    // --- Login and logout ---
    void NetLogInRequestCompleted(const LoginReply &reply);
    void LoginTOTimer(const QString &line);
    void LogOutBtnClick();
    void PlayerLogOutClick(); // the Log Out button: LogOutBtnClick, and the automatic login held
    // --- Keep-alive and server status ---
    void NetCheckServerRequestCompleted(const ServerStatusReport &report);
    void CheckServerTOTimer(const ServerStatusReport &report);
    void ApplyServerStatus(const ServerStatusReport &report);

    // "v" and the version the credits show; a status reply may announce another.
    QByteArray VersionText;

signals:
    // The window shows this screen (0 the login box, 1 home).
    void screenWanted(std::uint16_t screen);
    // The window lays itself out again (the status bar's contents changed).
    void layoutWanted();
    // The games on the disk are looked at again.
    void libraryScanWanted();

private:
    void OpenSession(const LoginReply &granted);

    QWidget &m_window;
    ServiceSession &m_session;
    const SessionState &m_state;
    LocalSettings &m_settings;
    TAssets &m_assets;
    Views m_views;
};
