// Hands the drag of the borderless window to the window manager as if it had begun where the
// press was, although it begins only once the pointer has moved a few pixels (so that a click
// never moves the window): the window stays under the pointer exactly where it was grabbed.
#pragma once

#include <QPoint>

class QWindow;

// X11: _NET_WM_MOVERESIZE from the press point; elsewhere (Wayland) QWindow::startSystemMove.
// pressPoint and pointer are global positions in Qt's (device-independent) pixels, button 1 to
// 3 the button held. False when the platform or the window manager refuses: the caller then
// moves the window itself.
bool StartSystemMoveFrom(QWindow *window, QPoint pressPoint, QPoint pointer, int button);
