// Game covers: a genre motif with the game's title, genre and developer over it.
#pragma once

#include <QPainter>
#include <QRectF>

struct GameEntry;

namespace CoverArt {

// Paints the cover of `game`. With `roundedCorners` the corners are left transparent.
void cover(QPainter &p, const QRectF &rect, const GameEntry &game, bool roundedCorners);

} // namespace CoverArt
