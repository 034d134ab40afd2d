// The real main window with its three dialogs, shown offscreen; message boxes stay closed.
#pragma once

#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"

struct Launcher {
    TMainForm form;
    TAbout about{form};
    TConfig config{form};
    TMessageForm message{form};
    Launcher()
    {
        form.SetMessageBoxesShown(false);
        form.AttachDialogs(&about, &config, &message);
        form.show();
    }
};
