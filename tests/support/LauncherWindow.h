// The real main window with its three dialogs, as the program entry builds them, for the
// widget tests. Message boxes stay closed; the window is shown.
#pragma once

#include "app/EngineLoop.h"
#include "app/MainFrm.h"
#include "app/SessionController.h"
#include "app/WindowDialogs.h"
#include "tests/support/CatalogRows.h"
#include "chat/ui/ChatPanel.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"
#include "app/MenuColumn.h"
#include "app/StatusBar.h"
#include "library/ui/CardPager.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "platform/ui/WindowDrag.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "session/ui/NewsPanel.h"
#include "session/ui/SocialPanel.h"

#include <QTest>
#include <QWindow>

struct LauncherWindow {
    TMainForm form;
    TAbout about{form.DialogSide()};
    TConfig config{form.DialogSide()};
    TMessageForm message{form.DialogSide()};
    explicit LauncherWindow(const TGameCatalog &catalog = GameCatalog()) : form(catalog)
    {
        form.SetMessageBoxesShown(false);
        form.AttachDialogs(&about, &config, &message);
        form.show();
    }
};

// Clicks the middle of `target` as a player would: through the window, so that whatever lies
// on top there takes the click. False (and no click) when another widget lies on top.
inline bool ClickThroughWindow(TMainForm &form, QWidget *target)
{
    const QPoint where = target->mapTo(&form, target->rect().center());
    if (form.childAt(where) != target)
        return false;
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, where);
    return true;
}
