#include "tools/artgen/PanelArt.h"

#include "tools/artgen/Icons.h"
#include "tools/artgen/Picture.h"
#include "tools/artgen/Theme.h"

#include <QCoreApplication>

#include <QLinearGradient>
#include <QRandomGenerator>

using namespace Theme;

namespace PanelArt {

namespace {

// A translucent glass surface: darker towards the bottom, a lighter rim at the top.
void glassPanel(QPainter &p, const QRectF &rect, qreal radius, int alphaTop, int alphaBottom,
                const QColor &edge)
{
    p.save();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, withAlpha(NavyLight, alphaTop));
    fill.setColorAt(1, withAlpha(Night, alphaBottom));
    // A fully transparent edge means no outline at all, which is how loginBox() asks for a plain
    // surface.
    p.setPen(edge.alpha() ? QPen(edge, 2) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // A 2 pixel pen is centred on the outline, so the inset of 1 keeps its outer half inside
    // `rect`.
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    p.restore();
}

} // namespace

void menuColumn(QPainter &p, const QRectF &rect)
{
    glassPanel(p, rect, 18, 200, 225, withAlpha(Cyan, 90));
    // Both glows are centred on an edge of the column, so only their inner halves fall on it.
    glow(p, QPointF(rect.center().x(), rect.top()), rect.width() * 0.8, withAlpha(Cyan, 40));
    glow(p, QPointF(rect.center().x(), rect.bottom()), rect.width() * 0.7, withAlpha(Orange, 45));
    // A fine divider under the status area at the top of the column.
    p.fillRect(QRectF(rect.width() * 0.15, rect.height() * 0.07, rect.width() * 0.7, 1.5), withAlpha(Cyan, 110));
}

void statusBar(QPainter &p, const QRectF &rect)
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, withAlpha(QColor(0x16, 0x20, 0x38), 245));
    fill.setColorAt(1, withAlpha(Night, 235));
    p.fillRect(rect, fill);
    glow(p, QPointF(rect.width() * 0.12, rect.center().y()), rect.height() * 1.4, withAlpha(Orange, 40));
    glow(p, QPointF(rect.width() * 0.9, rect.center().y()), rect.height() * 1.4, withAlpha(Cyan, 35));
    // Accent line along the bottom edge: orange fading into cyan.
    QLinearGradient line(rect.bottomLeft(), rect.bottomRight());
    // Each end fades in its own colour over a fifth of the width; orange blends into cyan between
    // 0.2 and 0.8.
    line.setColorAt(0, withAlpha(Orange, 0));
    line.setColorAt(0.2, Orange);
    line.setColorAt(0.8, Cyan);
    line.setColorAt(1, withAlpha(Cyan, 0));
    // The line is 4 pixels high and ends 2 pixels above the bottom edge.
    p.fillRect(QRectF(rect.left(), rect.bottom() - 6, rect.width(), 4), line);
}

void dialogPanel(QPainter &p, const QRectF &rect)
{
    raisedSurface(p, rect.adjusted(3, 3, -3, -3), 22, QColor(0x1c, 0x29, 0x47), QColor(0x0c, 0x13, 0x24),
                  withAlpha(Orange, 200), 3);
    glow(p, QPointF(rect.width() * 0.15, rect.height() * 0.1), rect.height() * 0.9, withAlpha(Cyan, 35));
    glow(p, QPointF(rect.width() * 0.9, rect.height() * 0.95), rect.height() * 0.8, withAlpha(Orange, 40));
}

void loginBox(QPainter &p, const QRectF &rect)
{
    glassPanel(p, rect, 5, 205, 230, Qt::transparent);
}

void chatPanel(QPainter &p, const QRectF &rect)
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, withAlpha(Charcoal, 170));
    fill.setColorAt(1, withAlpha(Night, 215));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, 4, 4);
}

void slotFrame(QPainter &p, const QRectF &rect, const QColor &accent)
{
    const QRectF body = rect.adjusted(6, 6, -6, -6);
    glassPanel(p, body, 20, 150, 200, withAlpha(accent, 200));
    glow(p, QPointF(body.right() - body.height() * 0.6, body.center().y()), body.height() * 0.9, withAlpha(accent, 45));
    // Corner brackets give the frame a "card" look.
    p.save();
    p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = body.height() * 0.18;
    const qreal inset = 12;
    const QRectF inner = body.adjusted(inset, inset, -inset, -inset);
    // Only the top left and bottom right corners get a bracket. For a frame 164 high the body is
    // 152, so an arm is 152 * 0.18 = 27 pixels long.
    p.drawPolyline(QPolygonF({inner.topLeft() + QPointF(0, arm), inner.topLeft(), inner.topLeft() + QPointF(arm, 0)}));
    p.drawPolyline(QPolygonF({inner.bottomRight() - QPointF(0, arm), inner.bottomRight(), inner.bottomRight() - QPointF(arm, 0)}));
    p.restore();
}

void paper(QPainter &p, const QRectF &rect)
{
    p.save();
    const QRectF sheet = paintForShownAspect(p, rect, 1.0 / 0.68);
    const QRectF body = sheet.adjusted(14, 10, -14, -18);
    // Soft shadow under the sheet.
    p.setPen(Qt::NoPen);
    // Six faint layers, largest first, add up to a shadow that is darkest next to the sheet. The
    // largest sticks out 12 pixels at the sides, 2 at the top and 12 + 4 = 16 at the bottom, which
    // fits the margins of 14, 10 and 18 left around `body`.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(body.translated(0, 4).adjusted(-i * 2, -i, i * 2, i * 2), 14 + i, 14 + i);
    }
    QLinearGradient fill(body.topLeft(), body.bottomRight());
    fill.setColorAt(0, QColor(0xf7, 0xef, 0xdc));
    fill.setColorAt(1, QColor(0xe9, 0xda, 0xb8));
    p.setBrush(fill);
    p.drawRoundedRect(body, 12, 12);

    // Paper fibres: short faint strokes, fixed seed so every build is identical.
    QRandomGenerator rng(0x9A9E5);
    // Fibres start anywhere on the sheet and run up to 9 pixels sideways, so they are clipped to
    // stay on it. The clip also applies to the aged edges and lasts until restore().
    p.setClipRect(body.adjusted(4, 4, -4, -4));
    for (int i = 0; i < 2600; ++i) {
        const QPointF a(body.left() + rng.bounded(body.width()), body.top() + rng.bounded(body.height()));
        const QPointF d(rng.bounded(18.0) - 9, rng.bounded(6.0) - 3);
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x3c, 10 + rng.bounded(18)), 1.2));
        p.drawLine(a, a + d);
    }
    // Darker, aged edges: a soft band along each side.
    const qreal band = body.height() * 0.1;
    const QColor aged(0x9c, 0x7a, 0x45, 80);
    const std::pair<QPointF, QPointF> sides[] = {
        {body.topLeft(), body.topLeft() + QPointF(0, band)},
        {body.bottomLeft(), body.bottomLeft() - QPointF(0, band)},
        {body.topLeft(), body.topLeft() + QPointF(band, 0)},
        {body.topRight(), body.topRight() - QPointF(band, 0)},
    };
    // Each gradient fills the whole sheet, but past its inner point it stays fully transparent, so
    // only the band is tinted. In the corners two bands overlap and come out darker.
    for (const auto &[edge, inner] : sides) {
        QLinearGradient age(edge, inner);
        age.setColorAt(0, aged);
        age.setColorAt(1, withAlpha(aged, 0));
        p.fillRect(body, age);
    }
    p.restore();
}

void emptySlot(QPainter &p, const QRectF &rect)
{
    p.save();
    const QRectF slot = paintForShownAspect(p, rect, 1.515);
    const QRectF body = slot.adjusted(10, 10, -10, -10);
    p.setBrush(withAlpha(Navy, 190));
    p.setPen(QPen(withAlpha(Orange, 210), 4, Qt::DashLine, Qt::RoundCap));
    p.drawRoundedRect(body, 22, 22);
    glow(p, QPointF(body.center().x(), body.height() * 0.42), body.height() * 0.45, withAlpha(Orange, 70));

    const qreal disc = body.height() * 0.34;
    const QPointF centre(body.center().x(), body.top() + body.height() * 0.4);
    p.setPen(QPen(Orange, 4));
    p.setBrush(withAlpha(Night, 220));
    p.drawEllipse(centre, disc / 2, disc / 2);
    Icons::draw(p, Icons::Glyph::Plus, QRectF(centre - QPointF(disc * 0.32, disc * 0.32), QSizeF(disc * 0.64, disc * 0.64)), Amber);

    label(p, QRectF(body.left(), body.top() + body.height() * 0.62, body.width(), body.height() * 0.14),
          caption(QT_TRANSLATE_NOOP("PictureCaptions", "Empty slot")), font(body.height() * 0.12), Text);
    label(p, QRectF(body.left() + 10, body.top() + body.height() * 0.77, body.width() - 20, body.height() * 0.12),
          caption(QT_TRANSLATE_NOOP("PictureCaptions", "Find your next game in the Shop")), font(body.height() * 0.075, false), TextMuted);
    p.restore();
}

} // namespace PanelArt
