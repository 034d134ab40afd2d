// Cover motifs of the fast and dark genres: arena, racing, action, strategy, simulation, horror.
#include "tools/artgen/CoverMotifs.h"

#include "tools/artgen/SceneArt.h"
#include "tools/artgen/Theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

using namespace Theme;

namespace CoverMotifs {

namespace {

// A ragged skyline or mountain ridge along `baseY`, filled down to the bottom of `r`.
QPolygonF ridge(const QRectF &r, qreal baseY, qreal amplitude, int peaks, quint32 seed)
{
    // A local generator with a fixed seed gives the same ridge on every run, whatever else the
    // motif has drawn.
    QRandomGenerator rng(seed);
    QPolygonF poly;
    poly << QPointF(r.left(), r.bottom());
    // Runs to `peaks` inclusive, so both edges end on a high point: 6 peaks give 7 high points
    // with 6 dips between them. High points rise 0.3 to 1.0 of the amplitude above baseY and dips
    // less than 0.3, so a dip never tops a peak. `peaks` is a divisor and must be at least 1.
    for (int i = 0; i <= peaks; ++i) {
        const qreal x = r.left() + r.width() * i / peaks;
        poly << QPointF(x, baseY - amplitude * (0.3 + rng.bounded(0.7)));
        if (i < peaks)
            poly << QPointF(x + r.width() / peaks / 2, baseY - amplitude * rng.bounded(0.3));
    }
    poly << QPointF(r.right(), r.bottom());
    return poly;
}

// A bare tree: a trunk that forks into thinner and thinner branches.
void branch(QPainter &p, QPointF from, qreal angle, qreal length, qreal width, int depth, QRandomGenerator &rng)
{
    // Angles run counter-clockwise from the right, and the sine is negated because y grows
    // downwards; M_PI / 2 therefore points straight up.
    const QPointF to = from + QPointF(qCos(angle) * length, -qSin(angle) * length);
    p.setPen(QPen(QColor(0x02, 0x05, 0x04), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The depth must not start negative, since only the exact value 0 ends the recursion. Each
    // level doubles the branches: depth 6 draws 1 + 2 + ... + 64 = 127 lines.
    if (depth == 0)
        return;
    // Each fork turns one way by about 0.45 and the other by 0.4 radians, with up to 0.15 of
    // jitter. The generator is passed by reference, so sibling branches draw different numbers and
    // do not come out alike.
    for (const qreal turn : {-0.45, 0.4})
        branch(p, to, angle + turn + rng.bounded(0.3) - 0.15, length * 0.72, width * 0.65, depth - 1, rng);
}

} // namespace

// Like the other motifs here, it places its shapes by fractions of the width and height from the
// painter's origin, so `r` is expected to start at (0, 0). Nothing is restored at the end: the pen
// and brush stay changed for the caller.
void arena(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height(), cx = r.center().x();
    verticalGradient(p, r, QColor(0x14, 0x06, 0x12), QColor(0x3a, 0x12, 0x08));
    glow(p, QPointF(cx, h * 0.55), w * 0.5, withAlpha(Orange, 120));
    SceneArt::perspectiveFloor(p, r, h * 0.55, Orange);
    // Light shafts from the roof.
    p.setPen(Qt::NoPen);
    // Each shaft widens downwards while its foot moves in to 40% of its distance from the centre.
    // The first starts at 0.1 w and lands at 0.34 w, so the five seem to lean towards the middle
    // of the arena.
    for (int i = 0; i < 5; ++i) {
        const qreal x = w * (0.1 + i * 0.2);
        p.setBrush(withAlpha(Amber, 22));
        p.drawPolygon(QPolygonF({{x - w * 0.02, 0}, {x + w * 0.02, 0}, {cx + (x - cx) * 0.4 + w * 0.06, h * 0.6}, {cx + (x - cx) * 0.4 - w * 0.06, h * 0.6}}));
    }
    // The ring of the arena with its pillars, far ones first.
    const QRectF ring(cx - w * 0.34, h * 0.5, w * 0.68, h * 0.2);
    p.setPen(QPen(Cyan, h * 0.008));
    p.setBrush(withAlpha(Night, 140));
    p.drawEllipse(ring);
    // The first pass draws the pillars on the upper, far half of the ring and the second those on
    // the lower, near half, so near pillars cover far ones. The 0.3 radian offset keeps every
    // pillar off the dividing line and leaves five for each pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 10; ++i) {
            const qreal a = 2 * M_PI * i / 10 + 0.3;
            if ((qSin(a) > 0) != (pass == 1))
                continue;
            const QPointF base(cx + qCos(a) * ring.width() / 2, ring.center().y() + qSin(a) * ring.height() / 2);
            // Fakes distance: a pillar at the very back would get half size and one at the very
            // front full size. Height and width both use it, and the pillar's foot stays on the
            // ring.
            const qreal scale = 0.75 + 0.25 * qSin(a);
            const QRectF pillar(base.x() - w * 0.012 * scale, base.y() - h * 0.22 * scale, w * 0.024 * scale, h * 0.22 * scale);
            QLinearGradient g(pillar.topLeft(), pillar.topRight());
            g.setColorAt(0, QColor(0x2a, 0x2e, 0x3a));
            g.setColorAt(0.5, QColor(0x6a, 0x70, 0x82));
            g.setColorAt(1, QColor(0x1a, 0x1d, 0x26));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRect(pillar);
            glow(p, pillar.topLeft() + QPointF(pillar.width() / 2, 0), h * 0.025 * scale, Cyan);
        }
    }
    // Crosshair.
    const QPointF aim(cx, h * 0.32);
    const qreal rad = h * 0.13;
    glow(p, aim, rad * 1.6, withAlpha(Cyan, 70));
    p.setPen(QPen(Cyan, h * 0.01));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(aim, rad, rad);
    // Four ticks at right angles, each crossing the circle from 0.55 to 1.3 of its radius and
    // leaving the middle open for the dot.
    for (int i = 0; i < 4; ++i) {
        const QPointF d(qCos(i * M_PI / 2), qSin(i * M_PI / 2));
        p.drawLine(aim + d * rad * 0.55, aim + d * rad * 1.3);
    }
    p.setBrush(Orange);
    p.setPen(Qt::NoPen);
    p.drawEllipse(aim, rad * 0.09, rad * 0.09);
}

void racing(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height(), cx = r.center().x(), horizon = h * 0.56;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0x1a, 0x0b, 0x3a));
    sky.setColorAt(0.6, QColor(0x8a, 0x1f, 0x6a));
    sky.setColorAt(1, QColor(0xff, 0x7a, 0x3d));
    p.fillRect(QRectF(0, 0, w, horizon), sky);
    starField(p, QRectF(0, 0, w, horizon * 0.6), 3301, 140);
    // Striped sun sinking behind the hills.
    const QPointF sunCentre(cx, horizon);
    QLinearGradient sun(0, horizon - h * 0.25, 0, horizon);
    sun.setColorAt(0, Amber);
    sun.setColorAt(1, QColor(0xff, 0x3d, 0x7f));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // Only the upper half of the disc is drawn, with its flat side on the horizon. Its top is 0.25
    // h higher, exactly where the gradient begins.
    p.drawPie(QRectF(sunCentre - QPointF(h * 0.25, h * 0.25), QSizeF(h * 0.5, h * 0.5)), 0, 180 * 16);
    // The bands get thinner with height: the lowest is 0.02 h thick and ends on the horizon, the
    // fifth only 0.004 h.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(0, horizon - h * (0.02 + i * 0.035), w, h * 0.008 * (5 - i) / 2.0), QColor(0xe0, 0x4a, 0x5a));
    p.setBrush(QColor(0x22, 0x08, 0x30));
    // The hills reach one unit below the horizon, so no line of sky can show between them and the
    // ground, which is painted over that overlap next.
    p.drawPolygon(ridge(QRectF(0, 0, w, horizon + 1), horizon, h * 0.07, 9, 55));
    p.fillRect(QRectF(0, horizon, w, h - horizon), QColor(0x10, 0x06, 0x1c));
    SceneArt::perspectiveFloor(p, QRectF(0, 0, w, h), horizon, QColor(0xff, 0x3d, 0x7f));
    // The road and its lane marks.
    p.setBrush(QColor(0x1a, 0x10, 0x2a));
    p.setPen(QPen(Orange, h * 0.006));
    // The road widens from 3% of the picture's width at the horizon to 84% at the bottom edge,
    // which gives the perspective.
    p.drawPolygon(QPolygonF({{cx - w * 0.015, horizon}, {cx + w * 0.015, horizon}, {cx + w * 0.42, h}, {cx - w * 0.42, h}}));
    p.setPen(Qt::NoPen);
    p.setBrush(Amber);
    for (int i = 0; i < 7; ++i) {
        // Squaring spreads the marks as they come nearer: the first covers about 0.5% of the
        // road's depth and the last about 13%, from 0.73 to 0.86. The half step leaves a gap after
        // each mark.
        const qreal t0 = qPow(i / 7.0, 2), t1 = qPow((i + 0.5) / 7.0, 2);
        const qreal y0 = horizon + (h - horizon) * t0, y1 = horizon + (h - horizon) * t1;
        // The constant 1 on each side keeps the mark 2 units wide at the horizon, where t0 is 0
        // and the rest of the width vanishes.
        p.drawPolygon(QPolygonF({{cx - 1 - t0 * w * 0.01, y0}, {cx + 1 + t0 * w * 0.01, y0}, {cx + 1 + t1 * w * 0.01, y1}, {cx - 1 - t1 * w * 0.01, y1}}));
    }
    // Falling stars streaking across the sky.
    QRandomGenerator rng(808);
    for (int i = 0; i < 7; ++i) {
        const QPointF head(w * (0.1 + rng.bounded(0.8)), h * (0.05 + rng.bounded(0.35)));
        // The tail lies up and to the right of the head, so the star falls to the left. The factor
        // varies the length from 0.6 to 1.4 of the base offset.
        const QPointF tail = head + QPointF(w * 0.12, -h * 0.09) * (0.6 + rng.bounded(0.8));
        // The gradient follows this very line, from clear at the tail to full at the head, so it
        // has to be built anew for each star.
        QLinearGradient trail(tail, head);
        trail.setColorAt(0, withAlpha(Text, 0));
        trail.setColorAt(1, Text);
        p.setPen(QPen(QBrush(trail), h * 0.005, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tail, head);
        glow(p, head, h * 0.018, withAlpha(Cyan, 200));
    }
}

void neonCity(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x10, 0x04, 0x26), QColor(0x2e, 0x08, 0x3a));
    glow(p, QPointF(w * 0.5, h * 0.8), w * 0.5, QColor(0xff, 0x2e, 0xa8, 90));
    // One generator serves the towers, windows, rain and streaks in turn. Adding or removing a
    // single draw changes everything that is drawn after it.
    QRandomGenerator rng(6060);
    const QColor neon[] = {Cyan, QColor(0xff, 0x2e, 0xa8), Amber};
    // The back row comes first, with taller, lighter towers and faint windows; the darker, lower
    // front row then covers its base.
    for (int layer = 0; layer < 2; ++layer) {
        // Starts left of the picture so that the first tower is cut by the edge. Each tower
        // advances x by more than 0.05 w, so the row always reaches the right side.
        qreal x = -w * 0.02;
        while (x < w) {
            const qreal bw = w * (0.05 + rng.bounded(0.07));
            const qreal bh = h * (layer == 0 ? 0.45 + rng.bounded(0.3) : 0.25 + rng.bounded(0.3));
            const QRectF tower(x, h - bh, bw, bh);
            p.fillRect(tower, layer == 0 ? QColor(0x1c, 0x0c, 0x34) : QColor(0x0b, 0x05, 0x16));
            const QColor lit = neon[rng.bounded(3)];
            // A grid of four windows per row, of which about one in three is lit. The limits keep
            // the windows inside the walls and off the roof edge.
            for (qreal wy = tower.top() + h * 0.02; wy < h - h * 0.02; wy += h * 0.035)
                for (qreal wx = tower.left() + bw * 0.12; wx < tower.right() - bw * 0.15; wx += bw * 0.22)
                    if (rng.bounded(3) == 0)
                        p.fillRect(QRectF(wx, wy, bw * 0.1, h * 0.015), withAlpha(lit, layer == 0 ? 90 : 200));
            // Only front towers can have a glowing roof line, and about half do. The layer is
            // tested first, so back towers use up no random number here.
            if (layer == 1 && rng.bounded(2) == 0) {
                p.setPen(QPen(lit, h * 0.004));
                p.drawLine(tower.topLeft(), tower.topRight());
                glow(p, QPointF(tower.center().x(), tower.top()), bw * 0.6, withAlpha(lit, 60));
            }
            x += bw + w * 0.004;
        }
    }
    // Rain and speed streaks.
    for (int i = 0; i < 160; ++i) {
        const QPointF a(rng.bounded(w), rng.bounded(h));
        p.setPen(QPen(withAlpha(Text, 40), 1.2));
        p.drawLine(a, a + QPointF(-h * 0.01, h * 0.04));
    }
    for (int i = 0; i < 9; ++i) {
        const qreal y = h * (0.3 + i * 0.03);
        // All streaks fade in over the same span from 0.1 w to 0.55 w, though each starts at a
        // random point up to 0.3 w. A late starter therefore begins partly visible, and all are
        // brightest at the end near the parcel.
        QLinearGradient streak(QPointF(w * 0.1, y), QPointF(w * 0.55, y));
        streak.setColorAt(0, withAlpha(Cyan, 0));
        streak.setColorAt(1, withAlpha(Cyan, 200));
        p.setPen(QPen(QBrush(streak), h * 0.006, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * (0.1 + rng.bounded(0.2)), y), QPointF(w * 0.55, y));
    }
    // The parcel, racing out of the picture.
    const QPointF box(w * 0.65, h * 0.38);
    const qreal s = h * 0.12;
    glow(p, box, s * 2.2, withAlpha(Orange, 110));
    p.setPen(QPen(Amber, h * 0.006, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xd9, 0x7a, 0x2a));
    // The top, left and right faces share the corner at (0, 0.1 s) and meet along common edges, so
    // a moved corner has to be changed in each face that uses it. The three browns darken from
    // face to face to suggest light from above.
    p.drawPolygon(QPolygonF({box + QPointF(-s, -s * 0.4), box + QPointF(0, -s * 0.9), box + QPointF(s, -s * 0.4), box + QPointF(0, s * 0.1)}));
    p.setBrush(QColor(0xb0, 0x5a, 0x18));
    p.drawPolygon(QPolygonF({box + QPointF(-s, -s * 0.4), box + QPointF(0, s * 0.1), box + QPointF(0, s * 1.1), box + QPointF(-s, s * 0.6)}));
    p.setBrush(QColor(0x8a, 0x42, 0x10));
    p.drawPolygon(QPolygonF({box + QPointF(s, -s * 0.4), box + QPointF(0, s * 0.1), box + QPointF(0, s * 1.1), box + QPointF(s, s * 0.6)}));
}

void castle(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x12, 0x04, 0x06), QColor(0x9a, 0x30, 0x0c));
    glow(p, QPointF(w * 0.5, h * 0.62), w * 0.55, withAlpha(Amber, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x08, 0x06));
    p.drawPolygon(ridge(r, h * 0.78, h * 0.06, 6, 31));
    // The keep: towers with battlements and lit windows.
    QPainterPath keep;
    const qreal ground = h * 0.74;
    // Adds one tower to the shared path, standing on the common ground line. The height is
    // measured upwards from there: 0.52 h for the middle tower puts its top at 0.74 - 0.52 = 0.22
    // h.
    auto tower = [&](qreal centreX, qreal width, qreal height) {
        const qreal top = ground - height;
        keep.addRect(QRectF(centreX - width / 2, top, width, height));
        const int merlons = 4;
        // Each merlon takes the middle 60% of a quarter of the tower's width, with 20% left free
        // on both sides of it.
        for (int i = 0; i < merlons; ++i)
            keep.addRect(QRectF(centreX - width / 2 + i * width / merlons + width / merlons * 0.2, top - width * 0.12, width / merlons * 0.6, width * 0.13));
    };
    tower(w * 0.5, w * 0.3, h * 0.22);
    tower(w * 0.36, w * 0.08, h * 0.42);
    tower(w * 0.64, w * 0.08, h * 0.42);
    tower(w * 0.5, w * 0.1, h * 0.52);
    p.setBrush(QColor(0x0c, 0x03, 0x04));
    p.drawPath(keep.simplified());
    p.setBrush(Amber);
    // Window positions are fractions of the picture, not of the towers. The x values 0.36, 0.5 and
    // 0.64 repeat the tower centres, so windows must be moved by hand together with their tower.
    for (const QPointF at : {QPointF(0.36, 0.42), QPointF(0.64, 0.42), QPointF(0.5, 0.3), QPointF(0.5, 0.4), QPointF(0.44, 0.62), QPointF(0.56, 0.62)}) {
        const QRectF window(w * at.x() - w * 0.007, h * at.y(), w * 0.014, h * 0.04);
        p.drawRoundedRect(window, w * 0.007, w * 0.007);
        glow(p, window.center(), h * 0.03, withAlpha(Amber, 90));
    }
    // Banner on the highest tower.
    p.setPen(QPen(QColor(0x0c, 0x03, 0x04), h * 0.006));
    p.drawLine(QPointF(w * 0.5, h * 0.16), QPointF(w * 0.5, h * 0.06));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawPolygon(QPolygonF({{w * 0.5, h * 0.06}, {w * 0.56, h * 0.08}, {w * 0.5, h * 0.1}}));
    // Embers rising from the siege fires.
    QRandomGenerator rng(4711);
    for (int i = 0; i < 140; ++i) {
        // Embers start at a fifth of the height, which leaves the top of the sky empty.
        const QPointF at(rng.bounded(w), h * (0.2 + rng.bounded(0.8)));
        const qreal size = h * (0.002 + rng.bounded(0.005));
        glow(p, at, size * 3, withAlpha(i % 3 ? Orange : Amber, 160));
    }
}

void mountainRescue(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x04, 0x14, 0x2a), QColor(0x2a, 0x5a, 0x7e));
    starField(p, QRectF(0, 0, w, h * 0.5), 1212, 160);
    // Aurora.
    for (int i = 0; i < 3; ++i) {
        QPainterPath band(QPointF(-w * 0.1, h * (0.25 + i * 0.06)));
        band.cubicTo(QPointF(w * 0.3, h * (0.05 + i * 0.05)), QPointF(w * 0.6, h * (0.4 + i * 0.03)), QPointF(w * 1.1, h * (0.15 + i * 0.05)));
        p.setPen(QPen(QColor(0x4a, 0xff, 0xb0, 40), h * (0.06 - i * 0.015), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(band);
    }
    // Three mountain ranges, snow caps brightest in front.
    const QColor ranges[] = {QColor(0x3a, 0x5a, 0x80), QColor(0x8a, 0xa8, 0xc8), QColor(0xe8, 0xf2, 0xff)};
    // Painted from far to near, so each range hides the foot of the one behind. The base line
    // drops from 0.62 to 0.86 h while the amplitude shrinks from 0.3 to 0.2 h, and separate seeds
    // give each range its own outline.
    for (int i = 0; i < 3; ++i) {
        QLinearGradient snow(0, h * (0.4 + i * 0.12), 0, h);
        snow.setColorAt(0, ranges[i]);
        snow.setColorAt(1, QColor(0x1a, 0x2e, 0x48));
        p.setPen(Qt::NoPen);
        p.setBrush(snow);
        p.drawPolygon(ridge(r, h * (0.62 + i * 0.12), h * (0.3 - i * 0.05), 4 + i, 90 + i));
    }
    // The rescue helicopter with its searchlight.
    const QPointF heli(w * 0.62, h * 0.3);
    const qreal s = h * 0.05;
    QLinearGradient beam(heli, heli + QPointF(0, h * 0.5));
    beam.setColorAt(0, QColor(0xff, 0xf4, 0xc8, 120));
    beam.setColorAt(1, QColor(0xff, 0xf4, 0xc8, 0));
    p.setBrush(beam);
    // The beam spreads from 0.6 s to 6 s in width and is clear by its lower edge, so no hard end
    // shows. It is drawn before the hull.
    p.drawPolygon(QPolygonF({heli + QPointF(-s * 0.3, s * 0.5), heli + QPointF(s * 0.3, s * 0.5), heli + QPointF(s * 3, h * 0.5), heli + QPointF(-s * 3, h * 0.5)}));
    p.setBrush(QColor(0x0c, 0x12, 0x1c));
    p.drawEllipse(QRectF(heli.x() - s * 1.4, heli.y() - s * 0.7, s * 2.8, s * 1.4));
    p.drawPolygon(QPolygonF({heli + QPointF(s * 1.0, -s * 0.2), heli + QPointF(s * 4, -s * 0.35), heli + QPointF(s * 4, s * 0.05), heli + QPointF(s * 1.0, s * 0.3)}));
    p.setPen(QPen(QColor(0x0c, 0x12, 0x1c), s * 0.15, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(heli + QPointF(-s * 3, -s * 1.0), heli + QPointF(s * 3, -s * 1.0));
    p.drawLine(heli + QPointF(0, -s * 0.7), heli + QPointF(0, -s * 1.0));
    p.drawLine(heli + QPointF(-s * 1.2, s * 1.0), heli + QPointF(s * 1.0, s * 1.0));
    glow(p, heli + QPointF(s * 4, -s * 0.2), s * 0.6, Danger);
    // Snowfall.
    QRandomGenerator rng(99);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        // The opacity ranges from 80 to 229, so some flakes look nearer than others without any
        // sorting by depth.
        p.setBrush(withAlpha(Text, 80 + rng.bounded(150)));
        const qreal size = h * (0.002 + rng.bounded(0.004));
        p.drawEllipse(QPointF(rng.bounded(w), rng.bounded(h)), size, size);
    }
}

void hauntedWell(QPainter &p, const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    verticalGradient(p, r, QColor(0x03, 0x08, 0x07), QColor(0x0e, 0x22, 0x1a));
    glow(p, QPointF(w * 0.78, h * 0.2), h * 0.35, QColor(0xd8, 0xe8, 0xd0, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xf0, 0xdc));
    p.drawEllipse(QPointF(w * 0.78, h * 0.2), h * 0.09, h * 0.09);
    QRandomGenerator rng(1313);
    // Angles above M_PI / 2 lean left and those below lean right, so the two trees lean out of the
    // picture. Both use the generator that later places the fog, so a changed depth also moves the
    // fog.
    branch(p, QPointF(w * 0.12, h * 0.85), M_PI / 2 + 0.1, h * 0.25, h * 0.035, 6, rng);
    branch(p, QPointF(w * 0.9, h * 0.9), M_PI / 2 - 0.15, h * 0.2, h * 0.028, 5, rng);
    // branch() leaves its own pen set; without this reset the ground would get an outline. The
    // ground is drawn after the trees and buries the feet of their trunks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x02, 0x05, 0x04));
    p.drawPolygon(ridge(r, h * 0.8, h * 0.04, 5, 13));
    // The well: stone ring, posts, little roof, and the green light from below.
    const QPointF mouth(w * 0.5, h * 0.62);
    const qreal rx = w * 0.12, ry = h * 0.045;
    glow(p, mouth - QPointF(0, h * 0.08), h * 0.35, QColor(0x6a, 0xff, 0x9a, 110));
    p.setBrush(QColor(0x2a, 0x30, 0x2c));
    p.drawRect(QRectF(mouth.x() - rx, mouth.y(), rx * 2, h * 0.16));
    p.drawEllipse(QRectF(mouth.x() - rx, mouth.y() + h * 0.16 - ry, rx * 2, ry * 2));
    p.setPen(QPen(QColor(0x12, 0x16, 0x14), h * 0.004));
    // Four rows of 0.04 h fill the wall's 0.16 h exactly. Joints are a fifth of the width apart,
    // and odd rows are shifted by a quarter of a stone so that the joints do not line up.
    for (int row = 0; row < 4; ++row) {
        const qreal y = mouth.y() + h * 0.04 * (row + 1);
        p.drawLine(QPointF(mouth.x() - rx, y), QPointF(mouth.x() + rx, y));
        for (int i = 0; i < 5; ++i) {
            const qreal x = mouth.x() - rx + rx * 2 * (i + (row % 2 ? 0.5 : 0.25)) / 5;
            p.drawLine(QPointF(x, y - h * 0.04), QPointF(x, y));
        }
    }
    // The lit mouth is painted after the stones because its lower half overlaps the top row of the
    // wall.
    p.setBrush(QColor(0x9a, 0xff, 0xb8));
    p.drawEllipse(QRectF(mouth.x() - rx, mouth.y() - ry, rx * 2, ry * 2));
    p.setPen(QPen(QColor(0x0a, 0x0c, 0x0b), h * 0.012));
    p.drawLine(mouth + QPointF(-rx * 0.9, 0), mouth + QPointF(-rx * 0.9, -h * 0.2));
    p.drawLine(mouth + QPointF(rx * 0.9, 0), mouth + QPointF(rx * 0.9, -h * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x0c, 0x0b));
    // The eaves are at 0.19 h and the posts reach 0.2 h, so the roof, drawn last, covers the post
    // tops.
    p.drawPolygon(QPolygonF({mouth + QPointF(-rx * 1.2, -h * 0.19), mouth + QPointF(0, -h * 0.3), mouth + QPointF(rx * 1.2, -h * 0.19)}));
    // Fog drifting over the ground.
    for (int i = 0; i < 12; ++i)
        glow(p, QPointF(rng.bounded(w), h * (0.72 + rng.bounded(0.25))), w * 0.12, QColor(0xc8, 0xe0, 0xd0, 35));
}

} // namespace CoverMotifs
