#include "widgets/Placement.h"

#include "widgets/LauncherFont.h"

#include <QWidget>

void Place(QWidget *widget, const QRectF &rect)
{
    widget->setGeometry(rect.toRect());
}

void Place(QWidget *widget, const Placed &placed)
{
    widget->setFont(LauncherFont(placed.fontSize, widget->font().bold()));
    widget->setGeometry(placed.rect.toRect());
}

void PlaceText(QWidget *widget, const AnchoredText &text, double fixedHeight)
{
    widget->setFont(LauncherFont(text.fontSize, widget->font().bold()));
    QSize size = widget->sizeHint();
    if (fixedHeight > 0)
        size.setHeight(int(fixedHeight));
    const double x = text.anchorIsLeftEdge ? text.anchor.x() : text.anchor.x() - size.width() / 2.0;
    widget->setGeometry(QRectF(x, text.anchor.y() - size.height() / 2.0, size.width(), size.height()).toRect());
}
