// What a view of the main window (and a dialog) needs of the window around it: the pictures
// of the image pack, the text units its fonts are sized from and the interface sounds. The
// main window provides it; a view never sees the window's own class.
#pragma once

#include "window/WindowLayout.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class ViewHost {
public:
    // An item of the image pack, still encoded; empty when missing.
    virtual QByteArray PackItem(const QString &name) const = 0;
    virtual QPixmap LoadPicture(const QString &name) const = 0;
    virtual TextUnits Units() const = 0;
    virtual void PlayClickSound() = 0;
    virtual void PlayErrorSound() = 0;
    virtual void PlayMessageSound() = 0;
    virtual void PlayWhisperSound() = 0;

protected:
    ~ViewHost() = default;
};
