// What the status bar, the session and the update notice become after each status reply or
// time-out. The window applies it in field order, then lays itself out again.
#pragma once

#include <cstdint>
#include <QString>
#include <optional>

inline constexpr std::uint32_t OnlineColour = 0xFF7CFC00;      // lawn green
inline constexpr std::uint32_t OfflineColour = 0xFFFF6347;     // tomato
inline constexpr std::uint32_t UnavailableColour = 0xFFFF4500; // orange red

struct ServerStatusDecision {
    bool updateButtonVisible = false; // the update button is hidden first, shown only below
    QString statusWord;               // "ONLINE", "OFFLINE", "Unavaiable"
    std::uint32_t statusColour = UnavailableColour; // ARGB
    std::optional<bool> logOutButtonVisible; // set only while online
    bool eMailTextShowsSession = false;      // EMailText <- SessionEMail, else empty
    bool showLoginScreen = false;            // ScreenState <- 0 and ShowScreen
    bool forceLogOut = false;                // LogOutBtnClick (at most once)
    std::optional<QString> versionText;      // new VersionText; unset keeps it
    bool olderLauncherAnnounced = false;     // the service's newest launcher is older than this one
};

// serverState and latestLauncherVersion as ServerStatus holds them. Any difference of the
// version texts ends the session; Update is offered only for a version that is newer.
ServerStatusDecision DecideServerStatus(const QString &serverState,
                                        const QString &latestLauncherVersion,
                                        const QString &launcherVersion, bool loggedIn);

// "v" + launcherVersion + "   Please update !     New  v" + latestLauncherVersion
QString UpdateNoticeText(const QString &launcherVersion, const QString &latestLauncherVersion);

// The console line for a service whose newest launcher is older than the running one.
QString OlderLauncherAnnouncedLine(const QString &latestLauncherVersion);
