/*
 * Shortens the text afresh at each paint, so a resize or new text needs no cached copy brought up
 * to date.
 */
#include "widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
