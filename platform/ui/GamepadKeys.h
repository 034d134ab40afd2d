// A controller's steps as the keys they stand for, delivered where the keyboard's would go:
// the focused control, else the active window. The window's own key handling (its key preview,
// Enter on a button reached with Tab, Tab's walk) then does exactly what the key does.
#pragma once

#include <Qt>

void SendGamepadKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
