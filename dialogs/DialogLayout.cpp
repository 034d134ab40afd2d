#include "dialogs/DialogLayout.h"

#include <cmath>

namespace {
// Width 0.6 of the main window, the given shape, centred on the screen (whole pixels).
QRect DialogRect(int mainWidth, double shape, QSize screen)
{
    // Main width 1366 on a 1366 x 768 screen with shape 0.35: width 819, height 286, left 273
    // (from 273.5), top 241.
    const int width = int(std::trunc(mainWidth * 0.6));
    const int height = int(std::trunc(width * shape));
    const int left = int(std::trunc(screen.width() * 0.5 - width / 2.0));
    const int top = int(std::trunc(screen.height() * 0.5 - height / 2.0));
    return {left, top, width, height};
}

QRectF CloseImage(QSize d)
{
    // Both sides come from the width, which keeps the image square whatever the dialog's shape.
    return CentredRect(d.width() * 0.94, d.height() * 0.12, d.width() * 0.03, d.width() * 0.03);
}

Placed DialogButton(QSize d, double fx, double fy, double font)
{
    // For a dialog 819 wide the button is about 98 x 29.
    const double width = d.width() * 0.12;
    return {CentredRect(d.width() * fx, d.height() * fy, width, width * 0.3), font};
}
} // namespace

ConfigDialogGeometry LayoutConfigDialog(int mainWidth, QSize screen, TextUnits units)
{
    ConfigDialogGeometry g;
    g.dialog = DialogRect(mainWidth, 0.35, screen);
    const QSize d = g.dialog.size();
    g.btnClose = CloseImage(d);
    g.btnOK = DialogButton(d, 0.33, 0.87, units.U50);
    g.btnCancel = DialogButton(d, 0.66, 0.87, units.U50);
    const double boxWidth = d.width() * 0.2;
    g.checkBoxSounds = {CentredRect(d.width() * 0.5, d.height() * 0.4, boxWidth, boxWidth * 0.12), units.U70};
    g.checkBoxSpeedLimit = {CentredRect(d.width() * 0.42, d.height() * 0.62, boxWidth, boxWidth * 0.12), units.U70};
    g.speedLimitBox = {CentredRect(d.width() * 0.64, d.height() * 0.62, d.width() * 0.16, boxWidth * 0.16), units.U70};
    return g;
}

CreditsDialogGeometry LayoutCreditsDialog(CreditsDialogKind kind, int mainWidth, QSize screen, TextUnits units)
{
    const bool credits = kind == CreditsDialogKind::Credits;
    CreditsDialogGeometry g;
    g.dialog = DialogRect(mainWidth, credits ? 0.42 : 0.35, screen);
    const QSize d = g.dialog.size();
    g.closeAboutBtn = CloseImage(d);
    const double textWidth = d.width() * 0.8;
    const double textFont = units.U50 * 0.9;
    g.creditsTxt = {CentredRect(d.width() * 0.5, d.height() * (credits ? 0.42 : 0.41), textWidth,
                                textWidth * (credits ? 0.65 : 0.6)),
                    textFont};
    // Nearly covers creditsTxt: in a message dialog of 819 x 286 it has the same size and lies
    // about 2.5 pixels right and 1.4 down.
    g.creditsTxtB = {CentredRect(d.width() * 0.503, d.height() * 0.415, textWidth, textWidth * 0.6), textFont};
    g.okAboutBtn = DialogButton(d, 0.5, credits ? 0.85 : 0.87, units.U50);
    return g;
}
