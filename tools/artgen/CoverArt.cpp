#include "tools/artgen/CoverArt.h"

#include "catalog/GameCatalog.h"
#include "tools/artgen/CoverMotifs.h"
#include "tools/artgen/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

using namespace Theme;

namespace CoverArt {

void cover(QPainter &p, const QRectF &rect, const GameEntry &game, bool roundedCorners)
{
    p.save();
    if (roundedCorners) {
        QPainterPath clip;
        const qreal radius = rect.height() * 0.05;
        clip.addRoundedRect(rect, radius, radius);
        p.setClipPath(clip);
    }
    CoverMotifs::forGenre(game.Genre)(p, rect);

    // Darken the lower part so the title reads on any motif.
    QLinearGradient shade(QPointF(0, rect.height() * 0.5), rect.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 215));
    p.fillRect(rect, shade);

    const qreal unit = rect.height() / 900;
    const qreal margin = 64 * unit;
    const QRectF titleBox(margin, rect.height() * 0.72, rect.width() - 2 * margin, 130 * unit);
    QFont titleFont = font(112 * unit);
    titleFont.setLetterSpacing(QFont::PercentageSpacing, 103);
    label(p, titleBox, game.Title, titleFont, Text, Qt::AlignLeft | Qt::AlignVCenter);

    // Genre chip above the title, in the language being painted, and the developer below it.
    const QFont chipFont = font(34 * unit);
    const QString genre = GenreText(game.Genre).toUpper();
    const qreal chipWidth = QFontMetricsF(chipFont).horizontalAdvance(genre) + 48 * unit;
    const QRectF chip(margin, titleBox.top() - 62 * unit, chipWidth, 52 * unit);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Orange, 230));
    p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    label(p, chip, genre, chipFont, Night);
    label(p, QRectF(margin, titleBox.bottom(), titleBox.width(), 56 * unit), game.Developer,
          font(38 * unit, false), withAlpha(Text, 200), Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

} // namespace CoverArt
