#include "session/ServerStatusDecision.h"

#include "session/VersionList.h"

QString UpdateNoticeText(const QString &launcherVersion, const QString &latestLauncherVersion)
{
    return QStringLiteral("v") + launcherVersion + QStringLiteral("   Please update !     New  v")
           + latestLauncherVersion;
}

ServerStatusDecision DecideServerStatus(const QString &serverState,
                                        const QString &latestLauncherVersion,
                                        const QString &launcherVersion, bool loggedIn)
{
    ServerStatusDecision decision;
    if (serverState == QLatin1StringView("ON")) {
        decision.statusWord = QStringLiteral("ONLINE");
        decision.statusColour = OnlineColour;
        decision.logOutButtonVisible = loggedIn;
        decision.eMailTextShowsSession = loggedIn;
    } else {
        const bool off = serverState == QLatin1StringView("OFF");
        decision.statusWord = off ? QStringLiteral("OFFLINE") : QStringLiteral("Unavaiable");
        decision.statusColour = off ? OfflineColour : UnavailableColour;
        decision.forceLogOut = loggedIn;
    }

    if (latestLauncherVersion.isEmpty() || latestLauncherVersion == UnknownVersion) {
        decision.showLoginScreen = true;
        decision.forceLogOut = decision.forceLogOut || loggedIn;
    } else if (latestLauncherVersion != launcherVersion) {
        decision.versionText = UpdateNoticeText(launcherVersion, latestLauncherVersion);
        decision.updateButtonVisible = true;
        decision.forceLogOut = decision.forceLogOut || loggedIn;
    } else {
        decision.versionText = QStringLiteral("v") + latestLauncherVersion;
    }
    return decision;
}
