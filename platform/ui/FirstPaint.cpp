#include "platform/ui/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintFilter : public QObject {
public:
    FirstPaintFilter(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == m_window) {
                m_seen = true;
                qApp->removeEventFilter(this);
                // Posted: it runs once this paint has been flushed and the loop is back.
                QTimer::singleShot(0, m_window, std::move(m_then));
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<void()> m_then;
    bool m_seen = false;
};
} // namespace

void AfterFirstPaint(QWidget *window, std::function<void()> then)
{
    new FirstPaintFilter(window, std::move(then));
}
