#include "tools/artgen/AppIcon.h"

#include "tools/artgen/SceneArt.h"
#include "tools/artgen/Theme.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>

namespace AppIcon {

const std::vector<int> &themeSizes()
{
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void paint(QPainter &p, const QRectF &rect)
{
    using namespace Theme;
    const qreal side = qMin(rect.width(), rect.height());
    // A small margin, as icon themes expect, so the plate does not touch its neighbours.
    const QRectF plate = rect.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
    const qreal corner = side * 0.2;

    QPainterPath outline;
    outline.addRoundedRect(plate, corner, corner);
    p.save();
    p.setClipPath(outline);
    QLinearGradient fill(plate.topLeft(), plate.bottomRight());
    fill.setColorAt(0, NavyLight);
    fill.setColorAt(1, Night);
    p.fillRect(plate, fill);
    // The mark sits up and left of the middle so that its spark ends inside the plate.
    const qreal radius = side * 0.25;
    SceneArt::brandMark(p, plate.center() - QPointF(side * 0.08, side * 0.08), radius);
    p.restore();

    // The edge stays at least one pixel wide so the plate reads at 16 x 16.
    p.setPen(QPen(withAlpha(Cyan, 150), qMax<qreal>(1.0, side / 64)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

bool writeThemeFolder(const QDir &root, const QString &name)
{
    for (int size : themeSizes()) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(folder))
            return false;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            Theme::prepare(p);
            paint(p, QRectF(0, 0, size, size));
        }
        // Straight alpha so the file is plain 8-bit RGBA.
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        if (!straight.save(root.filePath(folder + u'/' + name + QStringLiteral(".png")), "png"))
            return false;
    }
    return true;
}

} // namespace AppIcon
