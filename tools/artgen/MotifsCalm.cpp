// Cover motifs of the calm and bright genres: adventure, puzzle, party, management,
// role-playing, casual.
#include "tools/artgen/CoverMotifs.h"

#include "tools/artgen/Icons.h"
#include "tools/artgen/Theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

using namespace Theme;

namespace CoverMotifs {

namespace {

// A sphere lit from the upper left.
void sphere(QPainter &p, QPointF centre, qreal radius, const QColor &color)
{
    // The gradient is centred 0.35 radius up and left of the sphere's middle, so the highlight is
    // off centre. The lower right rim lies about 1.5 radii from it, past the gradient's end at
    // 1.3, and gets the darkest colour.
    QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    shade.setColorAt(0, color.lighter(150));
    shade.setColorAt(0.6, color);
    shade.setColorAt(1, color.darker(260));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
}

// Puff offsets are multiples of `size`, and the cloud reaches 1.2 sizes left but 1.9 sizes right
// of `at`, which is therefore not its middle. The puffs are translucent and drawn one by one, so
// overlaps come out whiter.
void cloud(QPainter &p, QPointF at, qreal size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    for (const QPointF &puff : {QPointF(0, 0), QPointF(0.7, -0.25), QPointF(1.3, 0.05), QPointF(-0.6, 0.1)})
        p.drawEllipse(at + puff * size, size * 0.6, size * 0.45);
}

} // namespace

// Layers go from back to front, sky to ship, so moving a step changes what hides what. Coordinates
// are measured from 0,0 and not from the corner of `r`, which has to start at the origin.
void seaVoyage(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height(), horizon = h * 0.58;
    verticalGradient(p, QRectF(0, 0, w, horizon), QColor(0x08, 0x18, 0x34), QColor(0x2a, 0x66, 0x8a));
    starField(p, QRectF(0, 0, w, horizon * 0.7), 2020, 150);
    const QPointF moon(w * 0.7, h * 0.24);
    glow(p, moon, h * 0.3, QColor(0xff, 0xf0, 0xc8, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xf4, 0xd8));
    p.drawEllipse(moon, h * 0.08, h * 0.08);
    verticalGradient(p, QRectF(0, horizon, w, h - horizon), QColor(0x0e, 0x3a, 0x58), QColor(0x03, 0x10, 0x1c));
    // Moonlight on the water and rolling waves.
    QRandomGenerator rng(2121);
    // Glints widen and fade on the way down from the horizon. At i = 0 the half width is 0.5% to
    // 1.5% of the picture's width, at i = 20 it is 2% to 6%. Alpha drops from 110 to 32, so it
    // stays above zero.
    for (int i = 0; i < 40; ++i) {
        const qreal y = horizon + (h - horizon) * i / 40.0;
        const qreal half = w * (0.01 + 0.06 * i / 40.0) * (0.5 + rng.bounded(1.0));
        p.fillRect(QRectF(moon.x() - half, y, half * 2, h * 0.004), QColor(0xff, 0xf0, 0xc8, 110 - i * 2));
    }
    // Waves grow towards the viewer: the swing rises from 1% of the height at i = 0 to 3.5% at i =
    // 5. Adding i inside the sine shifts the curves against each other so that crests do not line
    // up.
    for (int i = 0; i < 6; ++i) {
        QPainterPath wave;
        const qreal y = horizon + (h - horizon) * (0.15 + i * 0.15);
        wave.moveTo(0, y);
        // The step is a sixtieth of the width, so the width must be positive for the loop to
        // advance.
        for (qreal x = 0; x <= w; x += w / 60)
            wave.lineTo(x, y + qSin(x / w * (10 + i * 3) + i) * h * 0.01 * (1 + i * 0.5));
        p.setPen(QPen(QColor(0x6a, 0xc8, 0xe8, 50 + i * 12), h * 0.004 * (1 + i * 0.3)));
        // With a brush set, an open path is filled as if it were closed, which would turn a wave
        // line into a solid shape.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    // A sailing ship against the moonlit sea.
    const QPointF ship(w * 0.32, horizon + h * 0.05);
    const qreal s = h * 0.1;
    const QColor hull(0x06, 0x0c, 0x14);
    p.setPen(Qt::NoPen);
    p.setBrush(hull);
    QPainterPath body(ship + QPointF(-s * 1.8, -s * 0.2));
    body.lineTo(ship + QPointF(s * 1.9, -s * 0.2));
    body.quadTo(ship + QPointF(s * 1.3, s * 0.5), ship + QPointF(0, s * 0.45));
    body.quadTo(ship + QPointF(-s * 1.3, s * 0.5), ship + QPointF(-s * 1.8, -s * 0.2));
    p.drawPath(body);
    // Two masts with square sails bellied by the wind, and a jib at the bow.
    const qreal masts[] = {-0.8, 0.7};
    p.setPen(QPen(hull, s * 0.08));
    for (const qreal x : masts)
        p.drawLine(ship + QPointF(s * x, -s * 0.2), ship + QPointF(s * x, -s * 2.8));
    p.setPen(Qt::NoPen);
    // The gradient is laid out in ship coordinates and shared by both masts, so the left sails are
    // darker than the right ones.
    QLinearGradient cloth(ship + QPointF(-s, 0), ship + QPointF(s, 0));
    cloth.setColorAt(0, QColor(0xc8, 0xbc, 0xa0));
    cloth.setColorAt(1, QColor(0xf4, 0xec, 0xd8));
    p.setBrush(cloth);
    for (const qreal x : masts) {
        for (const qreal top : {-2.6, -1.5}) {
            // Upper sails are narrower than the lower ones.
            const qreal half = top < -2 ? 0.4 : 0.55;
            // In ship units the upper sail of the left mast spans -0.8 - 0.4 = -1.2 to -0.4. Sails
            // are 0.9 tall, so the two rows cover -2.6 to -1.7 and -1.5 to -0.6 and end above the
            // deck at -0.2.
            const QPointF corner = ship + QPointF(s * (x - half), s * top);
            QPainterPath sail(corner);
            sail.lineTo(corner + QPointF(s * half * 2, 0));
            sail.quadTo(corner + QPointF(s * (half * 2 + 0.25), s * 0.45), corner + QPointF(s * (half * 2 + 0.1), s * 0.9));
            sail.lineTo(corner + QPointF(-s * 0.1, s * 0.9));
            sail.quadTo(corner + QPointF(s * 0.2, s * 0.45), corner);
            p.drawPath(sail);
        }
    }
    p.drawPolygon(QPolygonF({ship + QPointF(s * 0.85, -s * 2.5), ship + QPointF(s * 2.0, -s * 0.35), ship + QPointF(s * 0.85, -s * 0.35)}));
}

void clockwork(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x0a, 0x24, 0x26), QColor(0x04, 0x0e, 0x10));
    glow(p, QPointF(w * 0.5, h * 0.4), w * 0.45, withAlpha(Amber, 70));
    // `x` is a fraction of the width, `y` and `radius` are fractions of the height, which keeps
    // the gears round at any aspect. Later rows are painted over earlier ones.
    struct Gear { qreal x, y, radius; int teeth; QColor metal; };
    const Gear gears[] = {
        {0.5, 0.38, 0.26, 16, QColor(0xd9, 0xa0, 0x4a)},
        {0.22, 0.3, 0.15, 10, QColor(0xb0, 0x7a, 0x3a)},
        {0.76, 0.55, 0.17, 11, QColor(0x9a, 0xb8, 0xb0)},
        {0.28, 0.68, 0.11, 8, QColor(0xc8, 0x8a, 0x40)},
        {0.86, 0.18, 0.1, 8, QColor(0x8a, 0x9a, 0x98)},
    };
    for (const Gear &g : gears) {
        const QPointF centre(w * g.x, h * g.y);
        const qreal outer = h * g.radius;
        QPainterPath shape = Icons::gearPath(centre, outer, outer * 0.84, g.teeth);
        QPainterPath hole;
        hole.addEllipse(centre, outer * 0.18, outer * 0.18);
        // These five holes lie at half the radius and reach from 0.34 to 0.66 of it. The hub hole
        // ends at 0.18, so a solid ring of metal remains between.
        for (int i = 0; i < 5; ++i) {
            const qreal a = 2 * M_PI * i / 5;
            hole.addEllipse(centre + QPointF(qCos(a), qSin(a)) * outer * 0.5, outer * 0.16, outer * 0.16);
        }
        QRadialGradient metal(centre - QPointF(outer * 0.3, outer * 0.4), outer * 1.4);
        metal.setColorAt(0, g.metal.lighter(145));
        metal.setColorAt(1, g.metal.darker(220));
        p.setPen(QPen(g.metal.darker(300), h * 0.004));
        p.setBrush(metal);
        // Subtracting the holes leaves them unpainted, so the background and any gear behind show
        // through.
        p.drawPath(shape.subtracted(hole));
    }
    starField(p, r, 5151, 120, Amber);
}

void confetti(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(0xff, 0x3d, 0x7f));
    bg.setColorAt(1, QColor(0x5a, 0x1c, 0xd0));
    p.fillRect(r, bg);
    // Stage lights.
    p.setPen(Qt::NoPen);
    // A beam is 4% of the width at the bottom edge and 10% at the top. Its corners are listed in
    // order around the shape; swapping two neighbours would twist it into a bow tie.
    for (int i = 0; i < 4; ++i) {
        const QPointF from(w * (0.15 + i * 0.23), h);
        p.setBrush(QColor(255, 255, 255, 26));
        p.drawPolygon(QPolygonF({from + QPointF(-w * 0.02, 0), from + QPointF(w * 0.02, 0), QPointF(w * (0.3 + i * 0.12), 0), QPointF(w * (0.2 + i * 0.12), 0)}));
    }
    // Balloons and confetti draw from this one fixed-seed sequence, so an extra draw in the
    // balloon loop changes all the confetti.
    QRandomGenerator rng(1717);
    const QColor colours[] = {Amber, Cyan, QColor(0x7c, 0xff, 0x6b), Text, Orange, QColor(0xff, 0x7a, 0xd9)};
    // Balloons on strings.
    for (int i = 0; i < 6; ++i) {
        const QPointF at(w * (0.1 + i * 0.16), h * (0.22 + rng.bounded(0.2)));
        const qreal size = h * (0.08 + rng.bounded(0.03));
        p.setPen(QPen(QColor(255, 255, 255, 150), h * 0.003));
        // The lower end is 0.85 of the height below the balloon's centre, which is itself at 0.22
        // or lower, so the string runs past the bottom edge and no loose end shows.
        p.drawLine(at + QPointF(0, size * 1.2), at + QPointF(rng.bounded(size) - size / 2, h * 0.85));
        const QColor c = colours[i % 6];
        QRadialGradient g(at - QPointF(size * 0.3, size * 0.4), size * 1.4);
        g.setColorAt(0, c.lighter(140));
        g.setColorAt(1, c.darker(170));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, size, size * 1.2);
    }
    for (int i = 0; i < 320; ++i) {
        // Each piece turns about its own centre, which translate() makes the origin. Without the
        // restore, moves and turns would add up from piece to piece.
        p.save();
        p.translate(rng.bounded(w), rng.bounded(h));
        p.rotate(rng.bounded(180.0));
        p.setBrush(colours[rng.bounded(6)]);
        const qreal s = h * (0.006 + rng.bounded(0.008));
        p.drawRect(QRectF(-s, -s * 0.4, s * 2, s * 0.8));
        p.restore();
    }
}

void skyHarbor(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x2a, 0x7a, 0xd8));
    sky.setColorAt(0.7, QColor(0x9a, 0xd0, 0xf0));
    sky.setColorAt(1, QColor(0xff, 0xd4, 0xa0));
    p.fillRect(r, sky);
    glow(p, QPointF(w * 0.85, h * 0.75), h * 0.5, QColor(0xff, 0xe8, 0xb0, 150));
    cloud(p, QPointF(w * 0.15, h * 0.2), h * 0.07);
    cloud(p, QPointF(w * 0.75, h * 0.12), h * 0.05);
    cloud(p, QPointF(w * 0.55, h * 0.78), h * 0.09);
    // Floating islands with their little harbour towns.
    const QPointF islands[] = {QPointF(0.28, 0.5), QPointF(0.72, 0.42)};
    // Matched to `islands` by index; the loop's bound of 2 has to follow both arrays.
    const qreal sizes[] = {0.16, 0.11};
    for (int i = 0; i < 2; ++i) {
        const QPointF top(w * islands[i].x(), h * islands[i].y());
        const qreal s = h * sizes[i];
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7a, 0x5a, 0x3c));
        p.drawPolygon(QPolygonF({top + QPointF(-s * 1.6, 0), top + QPointF(s * 1.6, 0), top + QPointF(s * 0.3, s * 1.4), top + QPointF(-s * 0.2, s * 1.1)}));
        p.setBrush(QColor(0x4c, 0xb0, 0x5a));
        p.drawRoundedRect(QRectF(top.x() - s * 1.65, top.y() - s * 0.12, s * 3.3, s * 0.24), s * 0.1, s * 0.1);
        for (int b = 0; b < 4; ++b) {
            // Odd houses are taller, yet all stand on one line: an even one starts at -0.45 and is
            // 0.35 high, an odd one starts at -0.70 and is 0.60 high, and both end at -0.10, just
            // inside the grass that begins at -0.12.
            const QRectF house(top.x() - s * 1.2 + b * s * 0.65, top.y() - s * (0.45 + (b % 2) * 0.25), s * 0.45, s * (0.35 + (b % 2) * 0.25));
            p.setBrush(QColor(0xf2, 0xe8, 0xd8));
            p.drawRect(house);
            p.setBrush(QColor(0xd0, 0x4a, 0x2a));
            p.drawPolygon(QPolygonF({house.topLeft() + QPointF(-s * 0.05, 0), QPointF(house.center().x(), house.top() - s * 0.2), house.topRight() + QPointF(s * 0.05, 0)}));
        }
    }
    // An airship coming in to dock.
    const QPointF ship(w * 0.55, h * 0.26);
    const qreal s = h * 0.08;
    QLinearGradient envelope(ship - QPointF(0, s), ship + QPointF(0, s));
    envelope.setColorAt(0, QColor(0xff, 0xb0, 0x5a));
    envelope.setColorAt(1, QColor(0xc0, 0x5a, 0x1a));
    p.setBrush(envelope);
    p.drawEllipse(ship, s * 2.4, s * 0.8);
    p.setBrush(QColor(0x3a, 0x2a, 0x24));
    // The gondola's top is at 0.9 units and the envelope's lowest point at 0.8. The two short
    // lines drawn last bridge that gap, starting at 0.7, inside the envelope.
    p.drawRoundedRect(QRectF(ship.x() - s * 0.7, ship.y() + s * 0.9, s * 1.4, s * 0.4), s * 0.1, s * 0.1);
    p.drawPolygon(QPolygonF({ship + QPointF(-s * 2.2, 0), ship + QPointF(-s * 2.9, -s * 0.6), ship + QPointF(-s * 2.9, s * 0.6)}));
    p.setPen(QPen(QColor(0x3a, 0x2a, 0x24), h * 0.003));
    p.drawLine(ship + QPointF(-s * 0.5, s * 0.7), ship + QPointF(-s * 0.6, s * 0.9));
    p.drawLine(ship + QPointF(s * 0.5, s * 0.7), ship + QPointF(s * 0.6, s * 0.9));
}

void runeCircle(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x10, 0x05, 0x26), QColor(0x26, 0x0a, 0x44));
    const QPointF centre(w * 0.5, h * 0.4);
    const qreal radius = h * 0.3;
    glow(p, centre, radius * 1.8, QColor(0x9a, 0x5c, 0xff, 110));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc8, 0xa8, 0xff), h * 0.006));
    p.drawEllipse(centre, radius, radius);
    p.drawEllipse(centre, radius * 0.82, radius * 0.82);
    p.setPen(QPen(Cyan, h * 0.004));
    p.drawEllipse(centre, radius * 0.45, radius * 0.45);
    // Two interlaced triangles.
    for (int t = 0; t < 2; ++t) {
        QPolygonF tri;
        for (int i = 0; i < 3; ++i) {
            // Starts at -90 degrees, which is straight up because y grows downwards. For t = 1
            // half a turn is added, so the second triangle points down. The corners lie on the
            // ring at 0.82.
            const qreal a = -M_PI / 2 + t * M_PI + i * 2 * M_PI / 3;
            tri << centre + QPointF(qCos(a), qSin(a)) * radius * 0.82;
        }
        p.drawPolygon(tri);
    }
    // Runes between the rings: three strokes each, rotated to the circle.
    QRandomGenerator rng(777);
    p.setPen(QPen(Amber, h * 0.004, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 24; ++i) {
        const qreal a = 2 * M_PI * i / 24;
        p.save();
        // 0.91 is midway between the rings at 0.82 and 1. Stroke ends stray at most 0.06 along
        // each axis, so the runes stay clear of both.
        p.translate(centre + QPointF(qCos(a), qSin(a)) * radius * 0.91);
        // The extra quarter turn points the top of a rune outwards: the one on the far right, at
        // angle 0, is turned by 90 degrees.
        p.rotate(qRadiansToDegrees(a) + 90);
        const qreal s = radius * 0.06;
        for (int k = 0; k < 3; ++k)
            p.drawLine(QPointF(rng.bounded(2.0) - 1, rng.bounded(2.0) - 1) * s, QPointF(rng.bounded(2.0) - 1, rng.bounded(2.0) - 1) * s);
        p.restore();
    }
    glow(p, centre, radius * 0.45, QColor(0xe0, 0xd0, 0xff, 150));
    starField(p, r, 778, 180, QColor(0xd8, 0xc0, 0xff));
}

void planets(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x1b, 0x14, 0x46), QColor(0x0a, 0x2a, 0x4a));
    starField(p, r, 1111, 260);
    const QPointF sun(w * 0.5, h * 0.42);
    p.setPen(QPen(QColor(255, 255, 255, 45), h * 0.003, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (const qreal orbit : {0.2, 0.32, 0.44})
        p.drawEllipse(sun, w * orbit, h * orbit * 0.7);
    glow(p, sun, h * 0.2, withAlpha(Amber, 200));
    sphere(p, sun, h * 0.08, Amber);
    // `angle` is in radians, clockwise from the right on screen. The first world lands at 0.5 -
    // 0.857 * 0.2 = 0.33 of the width and 0.42 + 0.516 * 0.2 * 0.7 = 0.49 of the height. `orbit`
    // has to equal one of the dashed ellipses above for the world to sit on its line.
    struct World { qreal angle, orbit, size; QColor color; bool ringed; };
    const World worlds[] = {
        {2.6, 0.2, 0.05, QColor(0x5a, 0xd0, 0x8a), false},
        {0.4, 0.32, 0.09, QColor(0xff, 0x7a, 0x9a), true},
        {3.9, 0.44, 0.11, QColor(0x5a, 0x9a, 0xff), false},
        {1.3, 0.44, 0.06, QColor(0xc8, 0x8a, 0xff), false},
    };
    for (const World &world : worlds) {
        const QPointF at = sun + QPointF(qCos(world.angle) * w * world.orbit, qSin(world.angle) * h * world.orbit * 0.7);
        const qreal radius = h * world.size;
        sphere(p, at, radius, world.color);
        if (world.ringed) {
            p.setPen(QPen(QColor(0xff, 0xe0, 0xa8, 200), radius * 0.12));
            p.setBrush(Qt::NoBrush);
            // Arc angles are in sixteenths of a degree, counterclockwise from the right. 160
            // degrees from 190 is the lower half of the ring, painted across the sphere; the upper
            // half is left out and so seems to pass behind.
            p.drawArc(QRectF(at - QPointF(radius * 1.8, radius * 0.45), QSizeF(radius * 3.6, radius * 0.9)), 190 * 16, 160 * 16);
        }
        // A friendly face on every world.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1a, 0x12, 0x30));
        p.drawEllipse(at + QPointF(-radius * 0.3, -radius * 0.1), radius * 0.1, radius * 0.13);
        p.drawEllipse(at + QPointF(radius * 0.3, -radius * 0.1), radius * 0.1, radius * 0.13);
        p.setPen(QPen(QColor(0x1a, 0x12, 0x30), radius * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(at - QPointF(radius * 0.3, radius * 0.05), QSizeF(radius * 0.6, radius * 0.4)), 200 * 16, 140 * 16);
    }
}

} // namespace CoverMotifs
