#include "session/ServerStatusDecision.h"

#include "session/InstallerTrailer.h"
#include "session/VersionList.h"

#include <QCoreApplication>

namespace {
// -1 older, 0 same, 1 newer; nothing when either text is not a version.
std::optional<int> CompareVersions(const QString &announced, const QString &running)
{
    // Both texts must parse; otherwise the order stays unknown and the caller offers no update.
    const auto a = InstallerTrailer::Version::parse(announced);
    const auto r = InstallerTrailer::Version::parse(running);
    if (!a || !r)
        return std::nullopt;
    return *a < *r ? -1 : *a == *r ? 0 : 1;
}
} // namespace

QString OlderLauncherAnnouncedLine(const QString &latestLauncherVersion)
{
    return QCoreApplication::translate("ServerStatus", "The service announces an older launcher (v%1): no update.")
        .arg(latestLauncherVersion);
}

QString UpdateNoticeText(const QString &launcherVersion, const QString &latestLauncherVersion)
{
    //: The version label: %1 is this launcher's version, %2 the newer one. Keep the blanks.
    return QCoreApplication::translate("ServerStatus", "v%1   Please update !     New  v%2")
        .arg(launcherVersion, latestLauncherVersion);
}

ServerStatusDecision DecideServerStatus(const QString &serverState,
                                        const QString &latestLauncherVersion,
                                        const QString &launcherVersion, bool loggedIn)
{
    ServerStatusDecision decision;
    if (serverState == QLatin1StringView("ON")) {
        decision.statusWord = QCoreApplication::translate("ServerStatus", "ONLINE");
        decision.statusColour = OnlineColour;
        decision.logOutButtonVisible = loggedIn;
        decision.eMailTextShowsSession = loggedIn;
    } else {
        const bool off = serverState == QLatin1StringView("OFF");
        decision.statusWord = off ? QCoreApplication::translate("ServerStatus", "OFFLINE")
                                  : QCoreApplication::translate("ServerStatus", "Unavaiable");
        decision.statusColour = off ? OfflineColour : UnavailableColour;
        decision.forceLogOut = loggedIn;
    }

    if (latestLauncherVersion.isEmpty() || latestLauncherVersion == UnknownVersion) {
        decision.showLoginScreen = true;
        decision.forceLogOut = decision.forceLogOut || loggedIn;
    } else if (latestLauncherVersion != launcherVersion) {
        decision.forceLogOut = decision.forceLogOut || loggedIn;
        const std::optional<int> order = CompareVersions(latestLauncherVersion, launcherVersion);
        if (order == 1) {
            decision.versionText = UpdateNoticeText(launcherVersion, latestLauncherVersion);
            decision.updateButtonVisible = true;
        } else {
            // Nothing to update to: an installer must be newer than this launcher.
            decision.versionText = QStringLiteral("v") + launcherVersion;
            decision.olderLauncherAnnounced = order == -1;
        }
    } else {
        decision.versionText = QStringLiteral("v") + latestLauncherVersion;
    }
    return decision;
}
