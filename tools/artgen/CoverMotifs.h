// Genre motifs: the picture behind a cover's title, one per genre of the catalog.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

namespace CoverMotifs {

using Motif = void (*)(QPainter &, const QRectF &);

// The motif of `genre`; an abstract night sky for a genre without its own.
Motif forGenre(const QString &genre);

// Motifs of fast and dark genres (MotifsAction.cpp).
void arena(QPainter &p, const QRectF &r);
void racing(QPainter &p, const QRectF &r);
void neonCity(QPainter &p, const QRectF &r);
void castle(QPainter &p, const QRectF &r);
void mountainRescue(QPainter &p, const QRectF &r);
void hauntedWell(QPainter &p, const QRectF &r);

// Motifs of calm and bright genres (MotifsCalm.cpp).
void seaVoyage(QPainter &p, const QRectF &r);
void clockwork(QPainter &p, const QRectF &r);
void confetti(QPainter &p, const QRectF &r);
void skyHarbor(QPainter &p, const QRectF &r);
void runeCircle(QPainter &p, const QRectF &r);
void planets(QPainter &p, const QRectF &r);

} // namespace CoverMotifs
