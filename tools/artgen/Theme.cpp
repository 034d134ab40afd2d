/*
 * Supplies the painting helpers that the pictures are built from: glows, gradients, stars,
 * shadowed text, raised surfaces and vignettes. They draw at once on the caller's painter, and
 * those that change its pen, brush, font or clip save and restore it. The exceptions are prepare
 * and paintForShownAspect, whose changes are meant to stay in force for the drawing that follows.
 */
#include "tools/artgen/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace Theme {

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The size is rounded and kept at 1 or more, because Qt rejects a pixel size of zero or less.
QFont font(qreal pixelSize, bool bold, bool condensed)
{
    QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void prepare(QPainter &p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                     | QPainter::SmoothPixmapTransform);
}

// The middle stop drops to a third of the alpha before halfway, so the light has a bright core and
// a long faint skirt: alpha 90 is down to 30 at 45% of the radius.
void glow(QPainter &p, QPointF centre, qreal radius, const QColor &color)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, color);
    g.setColorAt(0.45, withAlpha(color, color.alpha() / 3));
    g.setColorAt(1.0, withAlpha(color, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void verticalGradient(QPainter &p, const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
}

void starField(QPainter &p, const QRectF &rect, quint32 seed, int count, const QColor &tint)
{
    QRandomGenerator rng(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rect.left() + rng.bounded(rect.width()), rect.top() + rng.bounded(rect.height()));
        // Multiplying two random numbers favours small values, so most stars stay near the minimum
        // radius of 0.6 and few come close to 3.
        const qreal size = 0.6 + rng.bounded(1.0) * rng.bounded(1.0) * 2.4;
        p.setBrush(withAlpha(tint, 60 + rng.bounded(180)));
        p.drawEllipse(at, size, size);
    }
    p.restore();
}

// Shrinks by width only, one pixel at a time, and stops at 6 even if the text is still too wide.
// The font must be sized in pixels, as font() does: a point-sized one reports -1 and would not
// shrink.
void label(QPainter &p, const QRectF &rect, const QString &text, QFont f, const QColor &color,
           Qt::Alignment align)
{
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > rect.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.save();
    p.setFont(f);
    const qreal shadow = qMax<qreal>(1.0, f.pixelSize() / 18.0);
    p.setPen(QColor(0, 0, 0, 70));
    // Three offset copies overlap into a soft edge with a darker core, where alpha 70 adds up to
    // about 62% black.
    for (const QPointF offset : {QPointF(shadow, shadow * 2), QPointF(0, shadow * 1.5), QPointF(shadow * 2, shadow)})
        p.drawText(rect.translated(offset), int(align), text);
    p.setPen(color);
    p.drawText(rect, int(align), text);
    p.restore();
}

void raisedSurface(QPainter &p, const QRectF &rect, qreal radius, const QColor &top,
                   const QColor &bottom, const QColor &edge, qreal edgeWidth)
{
    p.save();
    // The pen straddles the outline, so moving it in by half its width keeps the whole edge inside
    // `rect`.
    const QRectF body = rect.adjusted(edgeWidth / 2, edgeWidth / 2, -edgeWidth / 2, -edgeWidth / 2);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(edge, edgeWidth));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // A glossy band across the upper half catches the light, kept inside the edge.
    const qreal inset = edgeWidth;
    const QRectF inner = body.adjusted(inset, inset, -inset, -inset);
    QPainterPath clip;
    clip.addRoundedRect(inner, qMax<qreal>(0, radius - inset), qMax<qreal>(0, radius - inset));
    // Intersecting keeps a clip the caller may have set, and the restore below removes this one.
    p.setClipPath(clip, Qt::IntersectClip);
    QLinearGradient gloss(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2), gloss);
    p.restore();
}

void vignette(QPainter &p, const QRectF &rect, int strength)
{
    // The radius exceeds the distance to the corners, so `strength` is never fully reached: at
    // 1920 x 1080 a corner gets about 57% of it.
    QRadialGradient g(rect.center(), qMax(rect.width(), rect.height()) * 0.75);
    g.setColorAt(0.45, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, strength));
    p.fillRect(rect, g);
}

} // namespace Theme

namespace Theme {

// Leaves the transform on `p`, so a caller that needs the old one must save it first. A 100 x 100
// picture shown at aspect 2 returns 200 x 100 with a horizontal scale of 0.5. The height and
// aspect must not be zero.
QRectF paintForShownAspect(QPainter &p, const QRectF &picture, qreal shownAspect)
{
    const QRectF logical(0, 0, picture.height() * shownAspect, picture.height());
    p.translate(picture.topLeft());
    p.scale(picture.width() / logical.width(), 1.0);
    return logical;
}

} // namespace Theme
