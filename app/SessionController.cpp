#include "app/SessionController.h"

#include "app/Assets.h"
#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/LocalSettings.h"
#include "session/LoginReply.h"
#include "session/ServiceSession.h"
#include "session/SessionTexts.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>

TSessionController::TSessionController(QWidget &window, ServiceSession &session, const SessionState &state,
                                       LocalSettings &settings, TAssets &assets, const Views &views)
    : QObject(&window)
    , m_window(window)
    , m_session(session)
    , m_state(state)
    , m_settings(settings)
    , m_assets(assets)
    , m_views(views)
{
    connect(&session, &ServiceSession::logInReplyRead, this, &TSessionController::NetLogInRequestCompleted);
    connect(&session, &ServiceSession::logInTimedOut, this, &TSessionController::LoginTOTimer);
    connect(&session, &ServiceSession::logOutDemanded, this, &TSessionController::LogOutBtnClick);
    connect(&session, &ServiceSession::statusReplyRead, this, &TSessionController::NetCheckServerRequestCompleted);
    connect(&session, &ServiceSession::statusTimedOut, this, &TSessionController::CheckServerTOTimer);
    connect(views.StatusBar->LogOutBtn, &QAbstractButton::clicked, this, &TSessionController::PlayerLogOutClick);
}

void TSessionController::LoadConfig()
{
    m_assets.SoundsEnabled = m_settings.LoadConfig();
    m_views.Details->DownloadLimit->SetMBPerSecond(m_settings.SpeedLimitMB());
}

double TSessionController::SpeedLimitMB() const
{
    return double(m_views.Details->DownloadLimit->BytesPerSecond()) / double(SpeedLimit::BytesPerMB);
}

void TSessionController::SaveSettings(bool soundsOn, double speedLimitMB)
{
    m_assets.SoundsEnabled = soundsOn;
    m_views.Details->DownloadLimit->SetMBPerSecond(speedLimitMB); // the running download keeps to it at once
    m_settings.SaveConfig(m_assets.SoundsEnabled, SpeedLimitMB());
}

void TSessionController::SaveConfig()
{
    m_settings.SaveConfig(m_assets.SoundsEnabled);
}

void TSessionController::NetLogInRequestCompleted(const LoginReply &reply)
{
    if (reply.outcome == LoginOutcome::Granted) {
        OpenSession(reply);
        return;
    }
    if (reply.outcome == LoginOutcome::Failure)
        m_assets.PlayErrorSound();
    for (const QString &line : reply.consoleLines)
        m_views.Chat->ConsoleWriteLine(line);
}

void TSessionController::OpenSession(const LoginReply &granted)
{
    // The session is open (SessionEMail, UserName, LoginId, the chat's join) when this runs.
    m_views.StatusBar->EMailText->setText(m_state.SessionEMail);
    m_views.StatusBar->LogOutBtn->show();
    const bool passwordSaved = m_views.Login->SaveCredentials();

    TChatPanel *chat = m_views.Chat;
    chat->ConsoleClear();
    for (const QString &line : granted.consoleLines)
        chat->ConsoleWriteLine(line);
    if (!passwordSaved)
        chat->ConsoleWriteLine(PasswordNotSavedText);
    // Hidden, the login box would pass its focus on along the Tab order to Log Out, where the
    // Enter that opens the chat would press that button: the window takes the focus instead.
    if (m_views.Login->LogInForm->isAncestorOf(m_window.focusWidget()))
        m_window.setFocus(Qt::OtherFocusReason);
    m_views.Login->LogInForm->hide();

    m_views.Shop->SetShopPage(1);
    m_views.MyGames->SetMyGamesPage(1);
    m_views.Ads->AdIndex = 1;
    m_views.Home->NewsIndex = 1;
    m_views.Background->setPicture(m_assets.LoadPicture(QStringLiteral("UIBckg3")));
    emit libraryScanWanted();
    m_views.Shop->CountShopGames();
    m_views.MyGames->ShowMyGamesPage();
    m_views.Shop->ShowStorePage();
    chat->Layout();
    emit layoutWanted();
    emit screenWanted(1);
    m_views.Ads->ShowAdPage();
    m_views.Details->ContinueJobs(); // what a logout, the exit or a crash stopped goes on by itself
}

void TSessionController::LoginTOTimer(const QString &line)
{
    // The automatic login tries again; the panel does not pop up for this line.
    m_views.Chat->ConsoleAddLine(line);
}

void TSessionController::PlayerLogOutClick()
{
    m_session.holdAutomaticLogIn();
    LogOutBtnClick();
}

void TSessionController::LogOutBtnClick()
{
    m_assets.PlayClickSound();
    // The downloads keep what they fetched and stay listed: the next login continues them.
    m_views.Details->HoldJobs();
    m_views.Chat->ConsoleWriteLine(ByeByeLine(m_state.UserName));
    m_session.logOut();
    emit screenWanted(0);
}

void TSessionController::NetCheckServerRequestCompleted(const ServerStatusReport &report)
{
    ApplyServerStatus(report);
    if (!m_views.Details->JobActive)
        emit libraryScanWanted(); // Play and Update follow the newest versions
}

void TSessionController::CheckServerTOTimer(const ServerStatusReport &report)
{
    // The session ended without a logoff request.
    m_views.StatusBar->LogOutBtn->hide();
    ApplyServerStatus(report);
}

void TSessionController::ApplyServerStatus(const ServerStatusReport &report)
{
    const ServerStatusDecision &decision = report.decision;
    TStatusBar *bar = m_views.StatusBar;
    bar->BtnUpdate->hide();
    m_views.Menu->ShowServerStatus(decision.statusWord, decision.statusColour);
    if (decision.logOutButtonVisible)
        bar->LogOutBtn->setVisible(*decision.logOutButtonVisible);
    bar->EMailText->setText(decision.eMailTextShowsSession ? m_state.SessionEMail : QString());
    if (decision.showLoginScreen)
        emit screenWanted(0);
    if (decision.forceLogOut)
        LogOutBtnClick();
    if (decision.versionText)
        VersionText = decision.versionText->toLatin1();
    if (decision.updateButtonVisible)
        bar->BtnUpdate->show();
    if (!report.consoleLine.isEmpty())
        m_views.Chat->ConsoleWriteLine(report.consoleLine);
    emit layoutWanted();
}
