#include "tools/artgen/Icons.h"

#include <QPainterPath>
#include <QtMath>

namespace Icons {

// Walks once around the centre and adds four points per tooth, two on each radius. With 8 teeth a
// step is 45 degrees: the first tooth rises from 0 to 6.75, stays flat to 20.25, falls until 27,
// and the root runs on to 45, where the next tooth begins. With zero teeth the loop adds nothing
// and the path stays empty.
QPainterPath gearPath(QPointF centre, qreal outerRadius, qreal innerRadius, int teeth)
{
    QPainterPath path;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth: rise, flat top, fall, flat root; the top is narrower than the root.
        const qreal a = i * step;
        const QPointF points[] = {
            centre + QPointF(qCos(a) * innerRadius, qSin(a) * innerRadius),
            centre + QPointF(qCos(a + step * 0.15) * outerRadius, qSin(a + step * 0.15) * outerRadius),
            centre + QPointF(qCos(a + step * 0.45) * outerRadius, qSin(a + step * 0.45) * outerRadius),
            centre + QPointF(qCos(a + step * 0.6) * innerRadius, qSin(a + step * 0.6) * innerRadius),
        };
        for (const QPointF &pt : points) {
            // Only the very first point opens the outline; a moveTo for each tooth would break the
            // wheel into separate pieces.
            if (path.elementCount() == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

namespace {

// Icon geometry is written in a 24 x 24 design grid and mapped onto the box.
void drawInGrid(QPainter &p, Glyph glyph, const QColor &color, qreal weight)
{
    QPen pen(color, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::House: {
        p.drawPolyline(QPolygonF({{3, 11}, {12, 3.5}, {21, 11}}));
        p.drawPolyline(QPolygonF({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}}));
        p.drawRoundedRect(QRectF(10, 14, 4, 6.5), 0.8, 0.8);
        break;
    }
    case Glyph::Gamepad: {
        QPainterPath body;
        body.moveTo(7, 7);
        body.lineTo(17, 7);
        body.cubicTo(21, 7, 23, 14, 22, 17.5);
        body.cubicTo(21, 20, 18.5, 19.5, 16.5, 16);
        body.lineTo(7.5, 16);
        body.cubicTo(5.5, 19.5, 3, 20, 2, 17.5);
        body.cubicTo(1, 14, 3, 7, 7, 7);
        p.drawPath(body);
        p.drawLine(QPointF(7.5, 9.5), QPointF(7.5, 13.5));
        p.drawLine(QPointF(5.5, 11.5), QPointF(9.5, 11.5));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 10.3), 1.2, 1.2);
        p.drawEllipse(QPointF(18, 12.7), 1.2, 1.2);
        break;
    }
    case Glyph::Cart:
        p.drawPolyline(QPolygonF({{2, 4}, {5, 4}, {7.5, 15}, {18.5, 15}, {21, 7}, {6, 7}}));
        p.drawEllipse(QPointF(9, 19.5), 1.6, 1.6);
        p.drawEllipse(QPointF(17, 19.5), 1.6, 1.6);
        break;
    case Glyph::Newspaper:
        p.drawRoundedRect(QRectF(3, 4, 15, 16), 1.5, 1.5);
        p.drawPolyline(QPolygonF({{18, 8}, {21, 8}, {21, 18}, {19.5, 20}}));
        p.drawRect(QRectF(6, 7.5, 4.5, 4));
        for (qreal y : {8.0, 11.0})
            p.drawLine(QPointF(13, y), QPointF(15, y));
        for (qreal y : {14.5, 17.0})
            p.drawLine(QPointF(6, y), QPointF(15, y));
        break;
    case Glyph::People:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        p.drawArc(QRectF(3, 13, 12, 12), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.5, 2.5);
        p.drawArc(QRectF(14, 14, 8.5, 9), 0, 120 * 16);
        break;
    case Glyph::Play:
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{7, 4}, {20, 12}, {7, 20}}));
        break;
    case Glyph::Pause: // two upright bars
        p.setBrush(color);
        p.drawRoundedRect(QRectF(6.5, 4.5, 3.8, 15), 0.8, 0.8);
        p.drawRoundedRect(QRectF(13.7, 4.5, 3.8, 15), 0.8, 0.8);
        break;
    case Glyph::Download:
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF({{7, 10.5}, {12, 15.5}, {17, 10.5}}));
        p.drawPolyline(QPolygonF({{4, 16}, {4, 20.5}, {20, 20.5}, {20, 16}}));
        break;
    case Glyph::ShieldCheck: // verify: a shield with a tick
        p.drawPolyline(QPolygonF({{12, 2.5}, {20, 5.5}, {19.5, 12}, {12, 21.5}, {4.5, 12}, {4, 5.5}, {12, 2.5}}));
        p.drawPolyline(QPolygonF({{8.5, 11.5}, {11, 14.5}, {15.5, 8.5}}));
        break;
    case Glyph::Wrench: // repair: an open-ended spanner laid across
        p.drawLine(QPointF(5, 19), QPointF(13.5, 10.5));
        p.drawPolyline(QPolygonF({{13.5, 10.5}, {12.8, 7}, {15, 4}, {18, 3.5}, {16, 6.5}, {17.5, 8}, {20.5, 7.5},
                                  {20, 10.5}, {17, 12.2}, {13.5, 10.5}}));
        break;
    case Glyph::Trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({{9, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {15, 6.5}}));
        p.drawPolyline(QPolygonF({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case Glyph::Refresh:
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({{19, 3.5}, {19, 8.5}, {14, 8.5}}));
        p.drawPolyline(QPolygonF({{5, 20.5}, {5, 15.5}, {10, 15.5}}));
        break;
    case Glyph::Cross:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Minus:
        p.drawLine(QPointF(5.5, 17.5), QPointF(18.5, 17.5));
        break;
    case Glyph::Gear:
        p.drawPath(gearPath({12, 12}, 10, 7.6, 8));
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case Glyph::LogOut:
        p.drawPolyline(QPolygonF({{13, 4}, {5, 4}, {5, 20}, {13, 20}}));
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({{17, 8}, {21, 12}, {17, 16}}));
        break;
    case Glyph::EyeOpen:
    case Glyph::EyeClosed: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3.4, 3.4);
        if (glyph == Glyph::EyeClosed)
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
        else {
            p.setBrush(color);
            p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
        }
        break;
    }
    case Glyph::ChevronUp:
        p.drawPolyline(QPolygonF({{5, 15.5}, {12, 8.5}, {19, 15.5}}));
        break;
    case Glyph::ChevronDown:
        p.drawPolyline(QPolygonF({{5, 8.5}, {12, 15.5}, {19, 8.5}}));
        break;
    case Glyph::BackArrow:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({{11, 5.5}, {4.5, 12}, {11, 18.5}}));
        break;
    case Glyph::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    }
}

} // namespace

void draw(QPainter &p, Glyph glyph, const QRectF &box, const QColor &color, qreal weight)
{
    const qreal side = qMin(box.width(), box.height());
    p.save();
    // The translation comes before the scale because it is in the caller's units. A 60 x 48 box at
    // the origin gives side 48, an offset of (6, 0) and a scale of 2, so grid point (12, 12) lands
    // on the box centre (30, 24).
    p.translate(box.center() - QPointF(side / 2, side / 2));
    p.scale(side / 24.0, side / 24.0);
    drawInGrid(p, glyph, color, weight);
    p.restore();
}

} // namespace Icons
