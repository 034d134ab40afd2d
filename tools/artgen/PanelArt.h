// Panel pictures: the translucent backgrounds of the menu column, status bar, dialogs, login
// box and chat panel, the slot frames, the news paper and the empty my-games slot.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace PanelArt {

void menuColumn(QPainter &p, const QRectF &rect);      // UIBCKG1
void statusBar(QPainter &p, const QRectF &rect);       // UIBCKG2
void dialogPanel(QPainter &p, const QRectF &rect);     // UIBCKG4
void loginBox(QPainter &p, const QRectF &rect);        // BCKGBLUE
void chatPanel(QPainter &p, const QRectF &rect);       // CHATBCK

// A slot frame (shop: cyan, my games: orange) behind a cover and its title.
void slotFrame(QPainter &p, const QRectF &rect, const QColor &accent);

// Warm paper under the release notes; shown much wider than it is stored.
void paper(QPainter &p, const QRectF &rect);

// The empty my-games slot: a dashed placeholder that points to the shop.
void emptySlot(QPainter &p, const QRectF &rect);

} // namespace PanelArt
