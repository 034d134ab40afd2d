// What the dialogs need of the window that owns them: what every view gets (the image pack,
// the text units, the sounds), and their size and screen, the message to show and the settings
// the dialog edits. The main window provides it.
#pragma once

#include "widgets/ViewHost.h"

class QWidget;

class DialogHost : public ViewHost {
public:
    // The window the dialogs belong to, are sized from and centred on the screen of.
    virtual QWidget *DialogParent() = 0;
    // The message dialog's text and the launcher's version line of the credits.
    virtual QString DialogMessage() const = 0;
    virtual QString VersionLine() const = 0;
    virtual bool SoundsOn() const = 0;
    // The download speed limit in MB/s; 0 = off.
    virtual double SpeedLimitMB() const = 0;
    // Takes the dialog's settings (the interface sounds, the speed limit, which the running
    // download keeps to at once) and saves them.
    virtual void SaveSettings(bool soundsOn, double speedLimitMB) = 0;

protected:
    ~DialogHost() = default;
};
