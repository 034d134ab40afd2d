#include "tools/artgen/SceneArt.h"

#include "tools/artgen/Picture.h"
#include "tools/artgen/Theme.h"

#include <QCoreApplication>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

using namespace Theme;

namespace SceneArt {

namespace {

// Centres stand sqrt(3) * size apart within a row and rows 1.5 * size apart, with odd rows shifted
// by half a cell, so the pointed-top hexagons meet edge to edge. Nothing is clipped: cells spill
// over the border of `area`.
void hexGrid(QPainter &p, const QRectF &area, qreal size, const QColor &color)
{
    p.save();
    p.setPen(QPen(color, qMax<qreal>(1.0, size / 40)));
    p.setBrush(Qt::NoBrush);
    const qreal w = size * qSqrt(3.0);
    const qreal h = size * 1.5;
    int row = 0;
    // Both loops run past the far edges, so that the right and bottom borders are covered by
    // partial cells instead of showing a gap.
    for (qreal y = area.top(); y < area.bottom() + size; y += h, ++row) {
        for (qreal x = area.left() + (row % 2 ? w / 2 : 0); x < area.right() + w; x += w) {
            QPolygonF hex;
            for (int i = 0; i < 6; ++i) {
                const qreal a = qDegreesToRadians(60.0 * i + 30);
                hex << QPointF(x + size * qCos(a), y + size * qSin(a));
            }
            p.drawPolygon(hex);
        }
    }
    p.restore();
}

// The spacing is set before label() measures the text, so its shrinking to the width of `rect`
// accounts for the wider gaps between letters.
void wordmark(QPainter &p, const QRectF &rect, qreal size, Qt::Alignment align)
{
    QFont f = font(size);
    f.setLetterSpacing(QFont::PercentageSpacing, 108);
    label(p, rect, QStringLiteral("QUORVEL"), f, Text, align);
}

} // namespace

// A floor of glowing lines that recede towards `horizonY`.
void perspectiveFloor(QPainter &p, const QRectF &rect, qreal horizonY, const QColor &color)
{
    p.save();
    const QRectF floor(rect.left(), horizonY, rect.width(), rect.bottom() - horizonY);
    QLinearGradient fade(floor.topLeft(), floor.bottomLeft());
    fade.setColorAt(0, withAlpha(color, 0));
    fade.setColorAt(1, withAlpha(color, 110));
    p.setPen(QPen(QBrush(fade), qMax<qreal>(1.0, rect.width() / 1200)));
    const QPointF vanish(rect.center().x(), horizonY);
    // The lines land a twelfth of the width apart on the bottom edge, so i = 6 and i = -6 hit the
    // corners. Those further out leave through the sides and fill the floor beside the horizon.
    for (int i = -24; i <= 24; ++i)
        p.drawLine(vanish, QPointF(rect.center().x() + i * rect.width() / 12.0, rect.bottom()));
    for (int i = 1; i <= 14; ++i) {
        // The power crowds the horizontal lines towards the horizon: i = 7 gives 0.5^2.2, about
        // 0.22 of the depth, while i = 14 lands exactly on the bottom edge.
        const qreal t = qPow(i / 14.0, 2.2);
        const qreal y = horizonY + t * floor.height();
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    p.restore();
}

void nightSky(QPainter &p, const QRectF &rect, quint32 seed)
{
    verticalGradient(p, rect, QColor(0x10, 0x1a, 0x36), QColor(0x06, 0x09, 0x12));
    QRandomGenerator rng(seed);
    const QColor nebulae[] = {withAlpha(Orange, 70), withAlpha(Cyan, 55), QColor(0x7a, 0x4c, 0xe0, 55)};
    for (const QColor &c : nebulae) {
        const QPointF at(rect.left() + rng.bounded(rect.width()), rect.top() + rng.bounded(rect.height()));
        glow(p, at, rect.width() * (0.25 + rng.bounded(0.2)), c);
    }
    // The stars get their own seed so they don't replay the numbers that placed the nebulae. Their
    // count follows the area: 1920 x 1080 gives 414.
    starField(p, rect, seed + 1, int(rect.width() * rect.height() / 5000));
}

// Draws open paths with the pen alone, so the painter must arrive without a brush; otherwise
// drawPath would also fill the area under each curve.
void ribbons(QPainter &p, const QRectF &rect, quint32 seed, int count)
{
    QRandomGenerator rng(seed);
    p.save();
    for (int i = 0; i < count; ++i) {
        const bool warm = i % 2 == 0;
        const qreal y0 = rect.top() + rect.height() * (0.3 + rng.bounded(0.6));
        const qreal y1 = rect.top() + rect.height() * (0.2 + rng.bounded(0.6));
        QPainterPath path(QPointF(rect.left() - 50, y0));
        // The first control point lies 35% of the height above the start and the second as far
        // below the end, which bends the ribbon into an S. Both ends sit 50 units outside `rect`,
        // where the stroke has already faded out.
        path.cubicTo(QPointF(rect.left() + rect.width() * 0.35, y0 - rect.height() * 0.35),
                     QPointF(rect.left() + rect.width() * 0.6, y1 + rect.height() * 0.35),
                     QPointF(rect.right() + 50, y1));
        QLinearGradient stroke(rect.topLeft(), rect.topRight());
        const QColor c = warm ? Orange : Cyan;
        stroke.setColorAt(0, withAlpha(c, 0));
        stroke.setColorAt(0.5, withAlpha(c, 90));
        stroke.setColorAt(1, withAlpha(c, 0));
        // A wide faint band under a thin bright line reads as a glowing thread.
        p.setPen(QPen(QBrush(stroke), rect.height() / 60, Qt::SolidLine, Qt::RoundCap));
        p.setOpacity(0.35);
        p.drawPath(path);
        p.setOpacity(1.0);
        p.setPen(QPen(QBrush(stroke), qMax<qreal>(1.5, rect.height() / 500)));
        p.drawPath(path);
    }
    p.restore();
}

void brandMark(QPainter &p, QPointF centre, qreal radius)
{
    p.save();
    glow(p, centre, radius * 1.8, withAlpha(Orange, 80));
    QConicalGradient ring(centre, 90);
    ring.setColorAt(0, Cyan);
    ring.setColorAt(0.5, QColor(0x5a, 0x7c, 0xff));
    ring.setColorAt(1, Cyan);
    p.setPen(QPen(QBrush(ring), radius * 0.24, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -30 and sweeping 300 ends at six o'clock, which leaves a 60 degree gap at the lower right
    // for the spark.
    p.drawArc(QRectF(centre - QPointF(radius, radius), QSizeF(radius * 2, radius * 2)), -30 * 16, 300 * 16);
    // The spark: the tail of the Q, a pointed flame cutting through the ring's gap.
    const QPointF from = centre + QPointF(radius * 0.3, radius * 0.3);
    const QPointF tip = centre + QPointF(radius * 1.3, radius * 1.3);
    // Perpendicular to the spark's diagonal. A quadratic curve reaches only halfway to its control
    // point, so the flame is about 0.28 * radius across at its widest.
    const QPointF across(radius * 0.2, -radius * 0.2);
    const QPointF middle = (from + tip) / 2;
    QPainterPath spark(from);
    spark.quadTo(middle + across, tip);
    spark.quadTo(middle - across, from);
    QLinearGradient fire(spark.boundingRect().topLeft(), spark.boundingRect().bottomRight());
    fire.setColorAt(0, Amber);
    fire.setColorAt(1, Orange);
    p.setPen(Qt::NoPen);
    p.setBrush(fire);
    p.drawPath(spark);
    p.restore();
}

void loginBackground(QPainter &p, const QRectF &rect)
{
    nightSky(p, rect, 1701);
    hexGrid(p, QRectF(rect.left(), rect.top(), rect.width() * 0.55, rect.height() * 0.75),
            rect.height() / 18, withAlpha(Cyan, 14));
    perspectiveFloor(p, rect, rect.height() * 0.72, Cyan);
    glow(p, QPointF(rect.width() * 0.3, rect.height() * 0.72), rect.width() * 0.35, withAlpha(Orange, 70));
    ribbons(p, rect, 77, 4);

    // Brand block on the left; the login box sits on the right.
    const qreal unit = rect.height() / 1080;
    const QPointF markCentre(rect.width() * 0.3, rect.height() * 0.36);
    brandMark(p, markCentre, 95 * unit);
    wordmark(p, QRectF(0, markCentre.y() + 140 * unit, rect.width() * 0.6, 130 * unit), 120 * unit, Qt::AlignCenter);
    label(p, QRectF(0, markCentre.y() + 270 * unit, rect.width() * 0.6, 60 * unit),
          caption(QT_TRANSLATE_NOOP("PictureCaptions", "All your games. One launcher.")), font(40 * unit, false), TextMuted);
    vignette(p, rect, 150);
}

void mainBackground(QPainter &p, const QRectF &rect)
{
    nightSky(p, rect, 2560);
    hexGrid(p, rect, rect.height() / 14, withAlpha(Cyan, 10));
    ribbons(p, rect, 4242, 6);
    // This centre lies just below the bottom edge, so only the upper part of the light rises into
    // the scene.
    glow(p, QPointF(rect.width() * 0.5, rect.height() * 1.05), rect.width() * 0.45, withAlpha(Orange, 60));
    glow(p, QPointF(rect.width() * 0.95, rect.height() * 0.05), rect.width() * 0.3, withAlpha(Cyan, 40));
    vignette(p, rect, 180);
}

void webBanner(QPainter &p, const QRectF &rect)
{
    nightSky(p, rect, 630);
    ribbons(p, rect, 1200, 3);
    const qreal unit = rect.height() / 630;
    brandMark(p, QPointF(rect.width() * 0.2, rect.height() * 0.45), 100 * unit);
    QFont f = font(110 * unit);
    label(p, QRectF(rect.width() * 0.36, rect.height() * 0.18, rect.width() * 0.6, 130 * unit),
          QStringLiteral("quorvel"), f, Text, Qt::AlignLeft | Qt::AlignVCenter);
    f = font(62 * unit, false);
    f.setLetterSpacing(QFont::PercentageSpacing, 130);
    label(p, QRectF(rect.width() * 0.37, rect.height() * 0.4, rect.width() * 0.6, 80 * unit),
          QStringLiteral("games"), f, Orange, Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QRectF(rect.width() * 0.37, rect.height() * 0.57, rect.width() * 0.6, 50 * unit),
          caption(QT_TRANSLATE_NOOP("PictureCaptions", "Play • Chat • Discover")), font(34 * unit, false), TextMuted,
          Qt::AlignLeft | Qt::AlignVCenter);
    // Call to action.
    const QRectF cta(rect.width() * 0.37, rect.height() * 0.74, 400 * unit, 80 * unit);
    raisedSurface(p, cta, cta.height() / 2, QColor(0xff, 0xa0, 0x3c), QColor(0xe0, 0x5a, 0x10), Amber, 3);
    label(p, cta, caption(QT_TRANSLATE_NOOP("PictureCaptions", "Visit our web site  →")), font(30 * unit), Text);
    vignette(p, rect, 120);
}

} // namespace SceneArt
