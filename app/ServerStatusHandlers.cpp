// What the status bar and the window become after each status reply or status time-out
// that the session reports.
#include "app/MainFrm.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/GameDetailsView.h"
#include "widgets/ImageWidgets.h"

#include <QColor>
#include <QLabel>

void TMainForm::NetCheckServerRequestCompleted(const ServerStatusReport &report)
{
    ApplyServerStatus(report);
    if (!Details->JobActive)
        ScanInstalledGames(); // Play and Update follow the newest versions
}

void TMainForm::CheckServerTOTimer(const ServerStatusReport &report)
{
    // The session ended without a logoff request.
    LogOutBtn->hide();
    ApplyServerStatus(report);
}

void TMainForm::ApplyServerStatus(const ServerStatusReport &report)
{
    const ServerStatusDecision &decision = report.decision;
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
    if (!report.consoleLine.isEmpty())
        Chat->ConsoleWriteLine(report.consoleLine);
    LayoutWindow();
}
