// The keep-alive that is also the status request, its reply and time-out, and what the
// status bar and the session become after each.
#include "app/MainFrm.h"

#include "session/FormPostClient.h"
#include "session/KeepAliveRequest.h"
#include "session/ReplyText.h"
#include "session/ServerStatusDecision.h"
#include "widgets/ImageWidgets.h"

#include <QColor>
#include <QLabel>

void TMainForm::SendKeepAlive()
{
    if (!KeepAliveReady)
        return;
    KeepAliveReady = false;
    m_keepAliveRequest = NetCheckServer->post(QUrl(CheckServerUrl),
                                              KeepAliveRequestFields(SessionEMail, LoginId, UserName));
    CheckServerTO.start();
}

void TMainForm::NetCheckServerRequestCompleted(quint64 requestId, const QByteArray &body)
{
    const bool watched = requestId == m_keepAliveRequest;
    if (watched)
        CheckServerTO.stop();
    const StatusReplyEffects effects = Status.readStatusReply(
        ReadReplyText(body), QString::fromLatin1(LauncherVersion), LoggedIn, GameCatalog());
    if (effects.rearmAutoLogIn && !AutoLogInHeldByLogOut)
        AutoLogIn = true;
    if (effects.forceLogOut)
        LogOutBtnClick();
    if (watched)
        KeepAliveReady = true;
    ApplyServerStatus();
    if (!JobActive)
        ScanInstalledGames(); // Play and Update follow the newest versions
}

void TMainForm::CheckServerTOTimer()
{
    CheckServerTO.stop();
    KeepAliveReady = true;
    // The service is out of reach: the session ends here, without a logoff request.
    LogOutBtn->hide();
    LoggedIn = false;
    Status.readTimeout();
    ApplyServerStatus();
}

void TMainForm::ApplyServerStatus()
{
    const ServerStatusDecision decision = DecideServerStatus(
        Status.ServerState, Status.LatestLauncherVersion, QString::fromLatin1(LauncherVersion), LoggedIn);
    BtnUpdate->hide();
    LPText2->setText(decision.statusWord);
    LPText2->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(QColor::fromRgba(decision.statusColour).name()));
    if (decision.logOutButtonVisible)
        LogOutBtn->setVisible(*decision.logOutButtonVisible);
    EMailText->setText(decision.eMailTextShowsSession ? SessionEMail : QString());
    if (decision.showLoginScreen) {
        ScreenState = 0;
        ShowScreen();
    }
    if (decision.forceLogOut)
        LogOutBtnClick();
    if (decision.versionText)
        VersionText = decision.versionText->toLatin1();
    if (decision.updateButtonVisible)
        BtnUpdate->show();
    // Told once per version, not at every keep-alive.
    if (decision.olderLauncherAnnounced && Status.LatestLauncherVersion != ReportedOlderLauncher)
        ConsoleWriteLine(OlderLauncherAnnouncedLine(Status.LatestLauncherVersion));
    ReportedOlderLauncher = decision.olderLauncherAnnounced ? Status.LatestLauncherVersion : QString();
    LayoutWindow();
}
