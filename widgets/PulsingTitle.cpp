/*
 * Keeps the shaped text between paints and applies the colour through the pen, so setTextColour()
 * can ask for a repaint without invalidating the layout.
 */
#include "widgets/PulsingTitle.h"

#include <QPainter>

TPulsingTitle::TPulsingTitle(QWidget *parent, const QString &name)
    : QLabel(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void TPulsingTitle::setTextColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void TPulsingTitle::paintEvent(QPaintEvent *)
{
    // Text and font are compared at paint time, so changes made through the QLabel setters are
    // picked up here.
    if (m_layoutText != text() || m_layoutFont != font()) {
        m_layoutText = text();
        m_layoutFont = font();
        m_layout = QStaticText(m_layoutText);
        m_layout.setTextFormat(Qt::PlainText);
        m_layout.prepare(QTransform(), m_layoutFont);
    }
    QPainter painter(this);
    painter.setFont(m_layoutFont);
    painter.setPen(m_colour);
    const QSizeF size = m_layout.size();
    painter.drawStaticText(QPointF(contentsRect().left(), (height() - size.height()) / 2.0), m_layout);
}
