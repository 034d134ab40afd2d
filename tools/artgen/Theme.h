// The launcher's look in one place: colours, fonts and the small painting helpers that every
// picture of the image pack shares.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace Theme {

inline const QColor Night{0x0a, 0x10, 0x1d};      // deepest background
inline const QColor Navy{0x12, 0x1c, 0x33};       // panels
inline const QColor NavyLight{0x1f, 0x2d, 0x4d};  // raised surfaces
inline const QColor Charcoal{0x1a, 0x1d, 0x26};
inline const QColor Orange{0xff, 0x8a, 0x2a};     // primary accent
inline const QColor Amber{0xff, 0xc2, 0x4b};
inline const QColor Cyan{0x2f, 0xd6, 0xe8};       // secondary accent
inline const QColor Text{0xf2, 0xf5, 0xfa};
inline const QColor TextMuted{0x9a, 0xa8, 0xc2};
inline const QColor Danger{0xe5, 0x48, 0x4d};
inline const QColor Success{0x3d, 0xd6, 0x8c};

// `c` with its alpha set to `alpha` (0..255).
QColor withAlpha(QColor c, int alpha);

// DejaVu Sans in bold (or book) at a pixel size.
QFont font(qreal pixelSize, bool bold = true, bool condensed = false);

// Antialiased painter set-up shared by every picture.
void prepare(QPainter &p);

// A soft radial light: `color` at the centre fading to nothing at `radius`.
void glow(QPainter &p, QPointF centre, qreal radius, const QColor &color);

// A vertical two-colour gradient over `rect`.
void verticalGradient(QPainter &p, const QRectF &rect, const QColor &top, const QColor &bottom);

// Deterministic small stars (dots of varying size and brightness) over `rect`.
void starField(QPainter &p, const QRectF &rect, quint32 seed, int count, const QColor &tint = Text);

// Text drawn centred in `rect`, shrunk until it fits, with a soft drop shadow for legibility.
void label(QPainter &p, const QRectF &rect, const QString &text, QFont f, const QColor &color,
           Qt::Alignment align = Qt::AlignCenter);

// A rounded, raised surface with a gradient fill and a thin accent edge; `radius` in pixels.
void raisedSurface(QPainter &p, const QRectF &rect, qreal radius, const QColor &top,
                   const QColor &bottom, const QColor &edge, qreal edgeWidth = 2.0);

// Darkens the borders of `rect` so a scene draws the eye to its middle.
void vignette(QPainter &p, const QRectF &rect, int strength = 170);

} // namespace Theme

namespace Theme {

// Pictures shown stretched to a different shape are painted pre-squeezed: this sets up `p`
// so that drawing into the returned rectangle (which has the shown aspect ratio) fills
// `picture` and looks undistorted once the launcher stretches it to `shownAspect`.
QRectF paintForShownAspect(QPainter &p, const QRectF &picture, qreal shownAspect);

} // namespace Theme
