#include "widgets/PanelParts.h"

#include "widgets/ImageWidgets.h"

#include <QLabel>

TImage *MakeContentPanel(QWidget *parent, const QString &name)
{
    auto *panel = new TImage(parent, name);
    panel->setFill(QColor(6, 10, 26, 222), 14);
    return panel;
}

QLabel *MakeOverlayText(QWidget *parent, const QString &name, const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
