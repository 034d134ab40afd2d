// Applies the proportional geometry of app/WindowLayout to the controls.
#include "app/MainFrm.h"

#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"
#include "widgets/Placement.h"
#include "widgets/PulsingTitle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>

void TMainForm::LayoutWindow(int screenWidth)
{
    const QScreen *s = CurrentScreen();
    const MainWindowGeometry g = LayoutWindowGeometry(screenWidth > 0 ? screenWidth : s ? s->geometry().width() : 1366);
    m_units = g.units;
    resize(g.window); // the top-left corner stays where it is
    Pozadina->setGeometry(rect());

    Place(StatusPanel, g.statusPanel);
    Login->Layout(g);
    Place(PanelInfo, g.panelInfo);
    for (TImage *panel : {PanelHome, PanelNews, PanelSocial})
        Place(panel, g.contentPanel);
    MyGames->Layout(g);
    Shop->Layout(g);
    Place(ADS, g.ads);

    QuorvelTxt->setFont(LauncherFont(g.quorvelTxt.fontSize, true));
    PlaceText(QuorvelTxt, g.quorvelTxt);
    Place(BtnUpdate, g.btnUpdate);
    PlaceText(EMailText, g.eMailText, g.eMailTextHeight);
    Place(BtnSettings, g.btnSettings);
    Place(BtnMinimize, g.btnMinimize);
    Place(BtnExit, g.btnExit);
    Place(LogOutBtn, g.logOutBtn);

    TImageButton *menu[5] = {BtnHome, BtnMyGames, BtnShop, BtnNews, BtnSocial};
    for (int i = 0; i < 5; ++i)
        Place(menu[i], g.menuButtons[i]);
    Place(BtnDonate, g.btnDonate);
    PlaceText(LPText2, g.lpText2);

    Place(HomeText1, g.homeText1);
    Place(News, g.news);
    Place(NewsText1, g.newsText1);
    Place(NewsPaperBckg, g.newsPaperBckg);
    Place(NewsMemo, g.newsMemo);
    const int pad = int(g.newsMemoPadding);
    NewsMemo->document()->setDocumentMargin(pad);
    Place(SocialText1, g.socialText1);
    Place(WebQuorvel, g.webQuorvel);
    Place(QRCode, g.qrCode);
    Place(BtnInvite, g.btnInvite);
}
