// What the status bar and the window become after each status reply or status time-out
// that the session reports.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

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
    StatusBar->LogOutBtn->hide();
    ApplyServerStatus(report);
}

void TMainForm::ApplyServerStatus(const ServerStatusReport &report)
{
    const ServerStatusDecision &decision = report.decision;
    StatusBar->BtnUpdate->hide();
    Menu->ShowServerStatus(decision.statusWord, decision.statusColour);
    if (decision.logOutButtonVisible)
        StatusBar->LogOutBtn->setVisible(*decision.logOutButtonVisible);
    StatusBar->EMailText->setText(decision.eMailTextShowsSession ? SessionEMail : QString());
    if (decision.showLoginScreen) {
        ScreenState = 0;
        ShowScreen();
    }
    if (decision.forceLogOut)
        LogOutBtnClick();
    if (decision.versionText)
        VersionText = decision.versionText->toLatin1();
    if (decision.updateButtonVisible)
        StatusBar->BtnUpdate->show();
    if (!report.consoleLine.isEmpty())
        Chat->ConsoleWriteLine(report.consoleLine);
    LayoutWindow();
}
