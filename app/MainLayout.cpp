// Applies the proportional geometry of app/WindowLayout to the controls.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "session/ui/NewsPanel.h"
#include "session/ui/SocialPanel.h"
#include "widgets/ImageWidgets.h"

#include <QScreen>

void TMainForm::LayoutWindow(int screenWidth)
{
    const QScreen *s = CurrentScreen();
    const MainWindowGeometry g = LayoutWindowGeometry(screenWidth > 0 ? screenWidth : s ? s->geometry().width() : 1366);
    Assets.SetUnits(g.units);
    resize(g.window); // the top-left corner stays where it is
    Pozadina->setGeometry(rect());

    StatusBar->Layout(g);
    Login->Layout(g);
    Menu->Layout(g);
    Home->Layout(g);
    NewsScreen->Layout(g);
    Social->Layout(g);
    MyGames->Layout(g);
    Shop->Layout(g);
    Ads->Layout(g);
}
