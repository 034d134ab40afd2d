// Applies the proportional geometry of app/WindowLayout to the controls.
#include "app/MainFrm.h"

#include "session/ui/LoginBox.h"
#include "widgets/BusyIndicator.h"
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

void TMainForm::LayoutWindow()
{
    const QScreen *s = CurrentScreen();
    const MainWindowGeometry g = LayoutWindowGeometry(s ? s->geometry().width() : 1366);
    m_units = g.units;
    resize(g.window); // the top-left corner stays where it is
    Pozadina->setGeometry(rect());

    Place(StatusPanel, g.statusPanel);
    Login->Layout(g);
    Place(PanelInfo, g.panelInfo);
    for (TImage *panel : {PanelHome, PanelMyGames, PanelStore, PanelNews, PanelSocial})
        Place(panel, g.contentPanel);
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

    Place(G1Bckg, g.listSlots[0].frame);
    Place(G2Bckg, g.listSlots[1].frame);
    Place(MG1Bckg, g.listSlots[0].frame);
    Place(MG2Bckg, g.listSlots[1].frame);
    Place(ShopBtn01, g.listSlots[0].cover);
    Place(ShopBtn02, g.listSlots[1].cover);
    Place(MyGameBtn01, g.listSlots[0].cover);
    Place(MyGameBtn02, g.listSlots[1].cover);
    Place(GameText01, {g.listSlots[0].text, g.shopSlotFont});
    Place(GameText02, {g.listSlots[1].text, g.shopSlotFont});
    Place(InstText01, {g.listSlots[0].text, g.myGamesSlotFont});
    Place(InstText02, {g.listSlots[1].text, g.myGamesSlotFont});
    Place(BtnLeftShop, g.arrowUp);
    Place(BtnLeft, g.arrowUp);
    Place(BtnRightShop, g.arrowDown);
    Place(BtnRight, g.arrowDown);

    Place(HomeText1, g.homeText1);
    Place(News, g.news);
    Place(PLText1, g.plText1);
    Place(PMText1, g.pmText1);
    Place(SearchEdit, g.searchEdit);
    Place(BtnClearSearch, g.btnClearSearch);
    ShopText1->setFont(LauncherFont(g.shopText1.fontSize));
    const double shopTextHeight = ShopText1->sizeHint().height();
    ShopText1->setGeometry(QRectF(g.shopText1.rect.left(), g.shopText1.rect.top() - shopTextHeight / 2,
                                  g.shopText1.rect.width(), shopTextHeight)
                               .toRect());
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

void TMainForm::LayoutGameDetails()
{
    const QScreen *s = CurrentScreen();
    const QSize window = MainWindowSize(s ? s->geometry().width() : 1366);
    const GameDetailsGeometry g = LayoutGameDetailsGeometry(window, ComputeTextUnits(window.width()));
    Place(PanelGames, g.panelGames);
    Place(BtnBack, g.btnBack);
    Place(BtnPlay, g.btnPlay);
    Place(BtnInstall, g.btnInstall);
    Place(BtnDelete, g.btnDelete);
    Place(DLInfo, g.dlInfo);
    PlaceText(LabelGlobalSpeed, g.labelGlobalSpeed);
    LabelGlobalSpeed->resize(int(g.labelGlobalSpeedWidth), LabelGlobalSpeed->height());
    Place(ProgressBarDownload, g.progressBar);
    LabelPerc->setFont(LauncherFont(g.labelPercFont, true));
    LabelPerc->adjustSize();
    LabelPerc->move(LabelPerc->x(), int(g.progressBar.center().y() - LabelPerc->height() / 2.0));
    QLabel *texts[3] = {DLText1, DLText2, DLText3};
    for (int i = 0; i < 3; ++i)
        Place(texts[i], g.dlTexts[i]);
    Place(BtnCancel, g.btnCancel);
    Place(AniInd, g.aniInd);
}
