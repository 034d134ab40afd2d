/*
 * Paints the launcher's buttons with a QPainter, each from a surface, a glyph and in some cases a
 * text. Sizes are mostly fractions of the button's height, so a drawing keeps its proportions at
 * other resolutions, while the outer margins are fixed. Layers go from back to front, so the order
 * of calls decides what covers what. Pen, brush and clip changes made here are wrapped in save and
 * restore so that they do not leak into later drawing.
 */
#include "tools/artgen/ButtonArt.h"

#include "tools/artgen/Theme.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace Theme;

namespace ButtonArt {

Tone primaryTone() { return {QColor(0xff, 0xa0, 0x3c), QColor(0xe0, 0x5a, 0x10), Amber, Text}; }
Tone secondaryTone() { return {QColor(0x3c, 0xe0, 0xf0), QColor(0x0f, 0x86, 0xa8), QColor(0xa8, 0xf4, 0xff), Text}; }
// This is the one tone that ends in Night; the other four end in Text.
Tone warningTone() { return {QColor(0xff, 0xd0, 0x5a), QColor(0xd9, 0x8a, 0x12), QColor(0xff, 0xe9, 0xa8), Night}; }
Tone dangerTone() { return {QColor(0xf0, 0x5a, 0x5f), QColor(0xa8, 0x1e, 0x2a), QColor(0xff, 0xa4, 0xa8), Text}; }
Tone neutralTone() { return {QColor(0x3a, 0x47, 0x63), QColor(0x1c, 0x24, 0x38), QColor(0x6f, 0x80, 0xa3), Text}; }

void menuButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QString &text)
{
    // For a rect 112 high the body is 100 high. The stripe is then 7 wide, and the disc is 66
    // across with its centre 62 from the left edge, so it spans 29 to 95.
    const QRectF body = rect.adjusted(6, 6, -6, -6);
    const qreal radius = body.height() * 0.22;
    raisedSurface(p, body, radius, withAlpha(NavyLight, 240), withAlpha(Night, 240),
                  withAlpha(Cyan, 150), 3);

    // The orange accent stripe along the left edge marks the launcher's menu.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(body, radius, radius);
    // The clip cuts the square stripe to the rounded corners. It is lifted again before the glow,
    // which would otherwise be cut as well.
    p.setClipPath(clip);
    p.fillRect(QRectF(body.left(), body.top(), body.height() * 0.07, body.height()), Orange);
    p.restore();

    const qreal disc = body.height() * 0.66;
    const QPointF discCentre(body.left() + body.height() * 0.62, body.center().y());
    glow(p, discCentre, disc * 0.8, withAlpha(Orange, 90));
    p.save();
    p.setPen(QPen(withAlpha(Orange, 220), 2.5));
    p.setBrush(withAlpha(Night, 200));
    p.drawEllipse(discCentre, disc / 2, disc / 2);
    p.restore();
    Icons::draw(p, glyph, QRectF(discCentre - QPointF(disc * 0.3, disc * 0.3), QSizeF(disc * 0.6, disc * 0.6)), Amber);

    // In the same example the text starts 111.5 from the body's left edge, 16.5 past the disc, and
    // stops 20 short of the right edge.
    const qreal textLeft = discCentre.x() + disc * 0.75;
    label(p, QRectF(textLeft, body.top(), body.right() - textLeft - body.height() * 0.2, body.height()),
          text, font(body.height() * 0.4), Text, Qt::AlignLeft | Qt::AlignVCenter);
}

void actionButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QString &text,
                  const Tone &tone)
{
    const QRectF body = rect.adjusted(5, 5, -5, -5);
    // A radius of half the height gives fully round ends.
    raisedSurface(p, body, body.height() / 2, tone.top, tone.bottom, tone.edge, 3);

    const QFont f = font(body.height() * 0.46);
    const qreal iconSide = body.height() * 0.46;
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
    const qreal gap = iconSide * 0.45;
    // Icon, gap and text are centred as one group. On a body of 200 by 50 the icon is 23, the gap
    // 10.35 and the limit 170, so a text 100 wide makes a group of 133.35. A longer text stops the
    // group at 170, which leaves the label 136.65.
    const qreal groupWidth = qMin(body.width() * 0.85, iconSide + gap + textWidth);
    const qreal left = body.center().x() - groupWidth / 2;
    Icons::draw(p, glyph, QRectF(left, body.center().y() - iconSide / 2, iconSide, iconSide), tone.text);
    label(p, QRectF(left + iconSide + gap, body.top(), groupWidth - iconSide - gap, body.height()),
          text, f, tone.text, Qt::AlignLeft | Qt::AlignVCenter);
}

void windowButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QColor &accent)
{
    const QRectF body = rect.adjusted(4, 4, -4, -4);
    raisedSurface(p, body, body.height() * 0.22, withAlpha(NavyLight, 235), withAlpha(Night, 235),
                  withAlpha(accent, 170), 2.5);
    const qreal side = body.height() * 0.62;
    // Window controls are shown about 30 pixels wide: a heavier stroke stays crisp.
    Icons::draw(p, glyph, QRectF(body.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), accent, 2.8);
}

void roundButton(QPainter &p, const QRectF &rect, Icons::Glyph glyph, const QColor &accent)
{
    // The shorter side decides, so the disc stays round in any rect: 100 by 80 gives a diameter of
    // 72, centred.
    const qreal diameter = qMin(rect.width(), rect.height()) * 0.9;
    const QRectF disc(rect.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    // The glow comes first so that the disc is painted over it.
    glow(p, rect.center(), diameter * 0.55, withAlpha(accent, 60));
    raisedSurface(p, disc, diameter / 2, withAlpha(NavyLight, 240), withAlpha(Night, 240),
                  withAlpha(accent, 200), diameter * 0.03);
    const qreal side = diameter * 0.55;
    Icons::draw(p, glyph, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), accent);
}

void arrowButton(QPainter &p, const QRectF &rect, Icons::Glyph chevron)
{
    const QRectF body = rect.adjusted(6, 6, -6, -6);
    raisedSurface(p, body, body.height() * 0.3, withAlpha(NavyLight, 230), withAlpha(Night, 230),
                  withAlpha(Cyan, 170), 3);
    // Here the glow follows the surface, which would otherwise be painted over it.
    glow(p, body.center(), body.height() * 0.5, withAlpha(Orange, 60));
    // The side comes from the height alone, so a wider button does not stretch the chevron.
    const qreal side = body.height() * 0.85;
    Icons::draw(p, chevron, QRectF(body.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Amber);
}

void eyeButton(QPainter &p, const QRectF &rect, Icons::Glyph eye)
{
    p.save();
    // Without a pen the backing has no outline. It is a flat translucent fill, not a raised
    // surface like the other buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Navy, 170));
    p.drawRoundedRect(rect.adjusted(2, 2, -2, -2), rect.height() * 0.3, rect.height() * 0.3);
    p.restore();
    // The glyph is sized from the full rect, not the inset backing: a height of 40 gives 32.
    const qreal side = rect.height() * 0.8;
    Icons::draw(p, eye, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Cyan, 2.4);
}

} // namespace ButtonArt
