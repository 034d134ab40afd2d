/*
 * Cuts the size to whole pixels, at least 1: 13.9 gives 13, 0.4 gives 1.
 */
#include "widgets/LauncherFont.h"

#include <algorithm>

QFont LauncherFont(double pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(pixelSize)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
