// Line icons drawn into a square box for the buttons and slots.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace Icons {

enum class Glyph {
    House, Gamepad, Cart, Newspaper, People, Play, Download, Trash, Refresh, Cross, Minus,
    Gear, LogOut, EyeOpen, EyeClosed, ChevronUp, ChevronDown, BackArrow, Plus, ShieldCheck, Wrench, Pause,
};

// Draws `glyph` centred in `box` (its shorter side sets the scale) in `color`. `weight` is the
// stroke width on a 24-unit grid: heavier for pictures that are shown very small.
void draw(QPainter &p, Glyph glyph, const QRectF &box, const QColor &color, qreal weight = 2.0);

// A cog wheel outline with `teeth` teeth, shared by the settings icon and the puzzle cover.
QPainterPath gearPath(QPointF centre, qreal outerRadius, qreal innerRadius, int teeth);

} // namespace Icons
