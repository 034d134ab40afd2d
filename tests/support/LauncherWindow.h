// The real main window with its three dialogs attached and shown, message boxes switched off
// (tests watch the signal instead): what the widget tests drive.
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
