// Full-size scenes: the login background, the background after login, the web-site banner,
// and the brand mark they share.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace SceneArt {

void loginBackground(QPainter &p, const QRectF &rect);   // LOGINBCKG
void mainBackground(QPainter &p, const QRectF &rect);    // UIBCKG3
void webBanner(QPainter &p, const QRectF &rect);         // WEBQUORVEL

// The brand mark: a ring with an orange spark, centred at `centre`.
void brandMark(QPainter &p, QPointF centre, qreal radius);

// Night sky with coloured nebula glows, the base of every scene.
void nightSky(QPainter &p, const QRectF &rect, quint32 seed);

// A floor of glowing lines that recede towards `horizonY`.
void perspectiveFloor(QPainter &p, const QRectF &rect, qreal horizonY, const QColor &color);

// Gently curving light ribbons across `rect`.
void ribbons(QPainter &p, const QRectF &rect, quint32 seed, int count);

} // namespace SceneArt
