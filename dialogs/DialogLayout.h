// Size and place of the three small dialogs: a fraction of the main window's width, centred
// on the screen; controls placed by their centre. Rectangles of controls are dialog-relative.
#pragma once

#include "window/WindowLayout.h"

#include <QRect>
#include <QSize>

struct ConfigDialogGeometry {
    QRect dialog; // on the screen
    QRectF btnClose;
    Placed btnOK, btnCancel, checkBoxSounds;
    // The download speed limit: its switch and the MB/s box beside it, under the sounds.
    Placed checkBoxSpeedLimit, speedLimitBox;
};

ConfigDialogGeometry LayoutConfigDialog(int mainWidth, QSize screen, TextUnits units);

enum class CreditsDialogKind { Credits, Message };

struct CreditsDialogGeometry {
    QRect dialog;
    QRectF closeAboutBtn;
    Placed creditsTxt, creditsTxtB, okAboutBtn;
};

CreditsDialogGeometry LayoutCreditsDialog(CreditsDialogKind kind, int mainWidth, QSize screen, TextUnits units);
