/*
 * Holds the table of news stories and paints any one of them. A story carries its own scene
 * function, either one defined here or a cover motif, and paint() runs it first because the scene
 * fills the whole picture. A dark shade, a "NEWS" chip, the headline, an accent bar and the body
 * text then go on top. The bar and the body hang from the measured bottom of the headline, so its
 * font size has to be settled before they are placed.
 */
#include "tools/artgen/NewsArt.h"

#include "tools/artgen/CoverMotifs.h"
#include "tools/artgen/SceneArt.h"
#include "tools/artgen/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

using namespace Theme;

namespace NewsArt {

namespace {

// The mark is centred at 75% of the width, right of the point at 70% where the shade laid by
// paint() has faded out.
void welcomeScene(QPainter &p, const QRectF &r)
{
    SceneArt::nightSky(p, r, 101);
    SceneArt::ribbons(p, r, 102, 4);
    SceneArt::brandMark(p, QPointF(r.width() * 0.75, r.height() * 0.42), r.height() * 0.2);
}

void saleScene(QPainter &p, const QRectF &r)
{
    SceneArt::nightSky(p, r, 303);
    SceneArt::perspectiveFloor(p, r, r.height() * 0.7, Orange);
    // A big price badge.
    const QPointF centre(r.width() * 0.75, r.height() * 0.42);
    // Centred at 0.42 of the height, the badge spans 0.16 to 0.68 and so ends just above the 0.7
    // given to the floor.
    const qreal radius = r.height() * 0.26;
    glow(p, centre, radius * 1.7, withAlpha(Orange, 120));
    p.save();
    p.setPen(QPen(Amber, radius * 0.04));
    QRadialGradient fill(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    fill.setColorAt(0, QColor(0xff, 0xb0, 0x50));
    fill.setColorAt(1, QColor(0xd0, 0x4a, 0x10));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.restore();
    label(p, QRectF(centre.x() - radius, centre.y() - radius * 0.45, radius * 2, radius * 0.7),
          QStringLiteral("-60%"), font(radius * 0.58), Text);
    label(p, QRectF(centre.x() - radius, centre.y() + radius * 0.22, radius * 2, radius * 0.3),
          QStringLiteral("WEEKEND"), font(radius * 0.2), Night);
}

// Headline text that wraps onto as many lines as it needs, with a drop shadow.
void wrapped(QPainter &p, const QRectF &rect, const QString &text, const QFont &f, const QColor &color)
{
    p.save();
    p.setFont(f);
    const int flags = int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap;
    p.setPen(QColor(0, 0, 0, 110));
    // The shadow goes first so that the text covers it. Its offset is in fixed pixels and does not
    // scale with the picture.
    p.drawText(rect.translated(2, 3), flags, text);
    p.setPen(color);
    p.drawText(rect, flags, text);
    p.restore();
}

} // namespace

// The discount in the sale story is also painted into the badge by saleScene(), so the two have to
// be changed together.
std::vector<Story> stories()
{
    return {
        {QStringLiteral("NEWS1"), {998, 624}, QStringLiteral("Welcome to Quorvel"),
         QStringLiteral("Shop, play and chat with friends, all in one launcher."), welcomeScene},
        {QStringLiteral("NEWS2"), {960, 600}, QStringLiteral("Starfall Drift: Night Circuit"),
         QStringLiteral("Six new tracks under a sky full of falling stars."), CoverMotifs::racing},
        {QStringLiteral("NEWS3"), {930, 581}, QStringLiteral("Weekend Sale"),
         QStringLiteral("Up to 60% off selected games until Monday."), saleScene},
        {QStringLiteral("NEWS4"), {980, 612}, QStringLiteral("Runeweaver: The Ashen Library"),
         QStringLiteral("The first expansion opens its doors to every weaver."), CoverMotifs::runeCircle},
        {QStringLiteral("NEWS5"), {950, 594}, QStringLiteral("Quorvel Arena Community Cup"),
         QStringLiteral("Gather your squad: sign-ups for the season finals are open."), CoverMotifs::arena},
    };
}

void paint(QPainter &p, const QRectF &rect, const Story &story)
{
    story.scene(p, rect);

    // Shade the left side where the text sits.
    QLinearGradient shade(rect.topLeft(), QPointF(rect.width() * 0.7, 0));
    // Alpha runs from 225 at the left edge to 0 at 70% of the width; beyond that the gradient
    // holds its last colour, so the right side is unshaded.
    shade.setColorAt(0, QColor(4, 8, 18, 225));
    shade.setColorAt(1, QColor(4, 8, 18, 0));
    p.fillRect(rect, shade);

    // Sizes are given for a picture 600 high. At 624 the unit is 1.04, so the headline starts at
    // 62 * 1.04 = 64.5 pixels.
    const qreal unit = rect.height() / 600;
    const qreal margin = 48 * unit;
    const QFont chipFont = font(24 * unit);
    const QRectF chip(margin, margin, QFontMetricsF(chipFont).horizontalAdvance(QStringLiteral("NEWS")) + 36 * unit, 40 * unit);
    p.setPen(Qt::NoPen);
    p.setBrush(Cyan);
    p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    label(p, chip, QStringLiteral("NEWS"), chipFont, Night);

    // The headline wraps; a long one gets a smaller font rather than running off the box.
    const QRectF headline(margin, rect.height() * 0.42, rect.width() * 0.6, rect.height() * 0.3);
    QFont headlineFont = font(62 * unit);
    QRectF used;
    // Measures the wrapped headline and takes 2 pixels off the font until it fits the box. The
    // floor of 16 guarantees an end, even if the text is still too tall then. `used` keeps the
    // bounds for the final size.
    for (;;) {
        used = QFontMetricsF(headlineFont).boundingRect(headline, Qt::TextWordWrap, story.headline);
        if (used.height() <= headline.height() || headlineFont.pixelSize() <= 16)
            break;
        headlineFont.setPixelSize(headlineFont.pixelSize() - 2);
    }
    wrapped(p, headline, story.headline, headlineFont, Text);
    // An accent bar between the headline and its text.
    p.fillRect(QRectF(margin, used.bottom() + 18 * unit, 90 * unit, 6 * unit), Orange);
    wrapped(p, QRectF(margin, used.bottom() + 40 * unit, rect.width() * 0.5, rect.height() * 0.2),
            story.text, font(28 * unit, false), withAlpha(Text, 220));
}

} // namespace NewsArt
