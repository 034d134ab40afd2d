// The launcher's desktop icon: the brand mark on a rounded plate, in the icon theme's sizes.
#pragma once

#include <QDir>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

namespace AppIcon {

// Square sizes in pixels written into the icon theme folder.
const std::vector<int> &themeSizes();

// Paints the icon into the square `rect`.
void paint(QPainter &p, const QRectF &rect);

// Writes `root`/<N>x<N>/apps/`name`.png for every theme size (the layout of
// share/icons/hicolor); false on an I/O error.
bool writeThemeFolder(const QDir &root, const QString &name);

} // namespace AppIcon
