// Work that must not delay the first picture of a window: run once that picture is on the
// screen.
#pragma once

#include <functional>

class QWidget;

// Calls `then` once, on the window's thread, just after the first paint of `window` or of any
// widget inside it has been flushed to the screen (a window covered by its children gets no
// paint of its own). Nothing happens if the window is destroyed first.
void AfterFirstPaint(QWidget *window, std::function<void()> then);
