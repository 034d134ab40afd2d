#include "widgets/BusyIndicator.h"

#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

TBusyIndicator::TBusyIndicator(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBusyIndicator::showEvent(QShowEvent *event)
{
    m_timer.start(StepMs, this);
    QWidget::showEvent(event);
}

void TBusyIndicator::hideEvent(QHideEvent *event)
{
    // Also sent when a parent is hidden: the download bar going away stops the turning.
    m_timer.stop();
    QWidget::hideEvent(event);
}

void TBusyIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_step = (m_step + 1) % SpokeCount;
    update();
}

void TBusyIndicator::paintEvent(QPaintEvent *)
{
    // Drawn in the largest centred square.
    const qreal side = std::min(width(), height());
    if (side < 4)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(Qt::white, std::max<qreal>(1.5, side * 0.09), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < SpokeCount; ++i) {
        // The spoke of the current step is brightest; the ones behind it fade out.
        const int behind = (m_step - i + SpokeCount) % SpokeCount;
        QColor colour(0x7c, 0xc4, 0xff);
        colour.setAlphaF(1.0 - 0.8 * behind / (SpokeCount - 1.0));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / SpokeCount);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.restore();
    }
}
