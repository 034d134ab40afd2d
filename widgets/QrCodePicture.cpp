/*
 * Paints each dark module as a filled square on a white image, shifted by the quiet zone.
 */
#include "widgets/QrCodePicture.h"

#include <QPainter>

QImage QrCodePicture(const QrMatrix &matrix, int pixelsPerModule)
{
    if (matrix.isEmpty() || pixelsPerModule < 1)
        return {};
    // The quiet zone counts on both sides: 21 modules at 3 pixels make (21 + 8) * 3 = 87.
    const int side = (matrix.size + 2 * QrQuietZoneModules) * pixelsPerModule;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.size; ++y)
        for (int x = 0; x < matrix.size; ++x)
            if (matrix.isDark(x, y))
                painter.fillRect((x + QrQuietZoneModules) * pixelsPerModule, (y + QrQuietZoneModules) * pixelsPerModule,
                                 pixelsPerModule, pixelsPerModule, QColor(0x0a, 0x10, 0x20));
    return image;
}
