#include "platform/ui/WindowDrag.h"

#include "platform/ui/WindowMove.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <utility>

TWindowDrag::TWindowDrag(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TWindowDrag::~TWindowDrag()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void TWindowDrag::AddSurface(QWidget *surface)
{
    m_surfaces.insert(surface);
}

void TWindowDrag::StatusPanelMouseDown(QPoint pressPoint, QPoint pointer, Qt::MouseButton button)
{
    // Both ways keep the window where the press grabbed it.
    const int buttonNumber = button == Qt::MiddleButton ? 2 : button == Qt::RightButton ? 3 : 1;
    if (QWindow *handle = m_window.windowHandle();
        handle && StartSystemMoveFrom(handle, pressPoint, pointer, buttonNumber))
        return;
    CursorPos = pointer;
    DragOffsetX = pressPoint.x() - m_window.x();
    DragOffsetY = pressPoint.y() - m_window.y();
    Dragging = true;
    emit dragStarted();
}

void TWindowDrag::FrameStep()
{
    if (!Dragging)
        return;
    // Only the left button keeps a drag going; the window still moves once.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        Dragging = false;
    CursorPos = QCursor::pos();
    m_window.move(CursorPos.x() - DragOffsetX, CursorPos.y() - DragOffsetY);
}

bool TWindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_surfaces.contains(watched)) {
            const auto *press = static_cast<QMouseEvent *>(event);
            m_pressPoint = press->globalPosition().toPoint();
            m_pressButton = press->button();
        }
        break;
    case QEvent::MouseMove: {
        const auto *motion = static_cast<QMouseEvent *>(event);
        if (!m_pressPoint || !(motion->buttons() & m_pressButton))
            break;
        const QPoint moved = motion->globalPosition().toPoint() - *m_pressPoint;
        if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            break;
        StatusPanelMouseDown(*std::exchange(m_pressPoint, std::nullopt), motion->globalPosition().toPoint(),
                             m_pressButton);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressPoint.reset();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
