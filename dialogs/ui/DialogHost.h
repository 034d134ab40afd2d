// What the dialogs need of the window that owns them: its size and screen, the image pack,
// the click sound, the message to show and the sound setting. The main window provides it.
#pragma once

#include "window/WindowLayout.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QWidget;

class DialogHost {
public:
    // The window the dialogs belong to, are sized from and centred on the screen of.
    virtual QWidget *DialogParent() = 0;
    // An item of the image pack, still encoded; empty when missing.
    virtual QByteArray PackItem(const QString &name) const = 0;
    virtual QPixmap LoadPicture(const QString &name) const = 0;
    virtual TextUnits Units() const = 0;
    virtual void PlayClickSound() = 0;
    // The message dialog's text and the launcher's version line of the credits.
    virtual QString DialogMessage() const = 0;
    virtual QString VersionLine() const = 0;
    virtual bool SoundsOn() const = 0;
    // Turns the interface sounds on or off and saves the setting.
    virtual void SaveSoundsOn(bool on) = 0;

protected:
    ~DialogHost() = default;
};
