// Applies the proportional geometry of app/WindowLayout to the controls.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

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

    StatusBar->Layout(g);
    Login->Layout(g);
    Menu->Layout(g);
    for (TImage *panel : {PanelHome, PanelNews, PanelSocial})
        Place(panel, g.contentPanel);
    MyGames->Layout(g);
    Shop->Layout(g);
    Place(ADS, g.ads);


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
