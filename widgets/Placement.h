// Puts a control where the window's geometry (window/WindowLayout) says, in the launcher's
// font at the size computed for it.
#pragma once

#include "window/WindowLayout.h"

#include <QRectF>

class QWidget;

void Place(QWidget *widget, const QRectF &rect);
void Place(QWidget *widget, const Placed &placed);
// A text sized by its own contents, centred on (or starting at) its anchor; fixedHeight > 0
// replaces the height the text asks for.
void PlaceText(QWidget *widget, const AnchoredText &text, double fixedHeight = 0);
