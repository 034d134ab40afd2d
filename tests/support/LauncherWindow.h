// The real main window with its three dialogs, as the program entry builds them, for the
// widget tests. Message boxes stay closed; the window is shown.
#pragma once

#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"

struct LauncherWindow {
    TMainForm form;
    TAbout about{form};
    TConfig config{form};
    TMessageForm message{form};
    LauncherWindow()
    {
        form.SetMessageBoxesShown(false);
        form.AttachDialogs(&about, &config, &message);
        form.show();
    }
};
