// Button pictures: menu buttons, labelled action buttons and small icon buttons.
#pragma once

#include "tools/artgen/Icons.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace ButtonArt {

// The colour family of a labelled button.
struct Tone {
    QColor top;
    QColor bottom;
    QColor edge;
    QColor text;
};

Tone primaryTone();    // orange: play
Tone secondaryTone();  // cyan: install
Tone warningTone();    // amber: update
Tone dangerTone();     // red: delete
Tone neutralTone();    // slate: cancel, log out

// A menu entry (also used as the title of its screen): icon disc at the left, label beside it.
void menuButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QString &text);

// A pill-shaped button with an icon and a label, coloured by `tone`.
void actionButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QString &text,
                  const Tone &tone);

// A small square window-control button (close, minimise, settings).
void windowButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QColor &accent);

// A round button holding one icon (back, clear search).
void roundButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QColor &accent);

// A wide rounded button with one chevron (the paging arrows).
void arrowButton(QPainter &p, const QRectF &rect, Icons::Glyph chevron);

// The password eye: an icon on a faint disc.
void eyeButton(QPainter &p, const QRectF &rect, Icons::Glyph eye);

} // namespace ButtonArt
