// Moving the borderless window by its surfaces: a press on one begins a move only once the
// pointer has moved a few pixels with the button held, and every release forgets the press, so
// a click never moves the window. The window manager moves the window when it can; where the
// platform refuses, the window follows the pointer on the engine's frames until the left
// button is up.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>
#include <cstdint>
#include <optional>

class QWidget;

class TWindowDrag : public QObject {
    Q_OBJECT
public:
    // Watches the application's mouse events for presses on the surfaces of window.
    explicit TWindowDrag(QWidget &window);
    ~TWindowDrag() override;

    void AddSurface(QWidget *surface);
    // A drag of the window that began at pressPoint (global) with button; the pointer is now at pointer.
    void StatusPanelMouseDown(QPoint pressPoint, QPoint pointer, Qt::MouseButton button = Qt::LeftButton);
    // One engine frame of the launcher's own drag: the window follows the pointer.
    void FrameStep();

    bool Dragging = false;
    std::int32_t DragOffsetX = 0, DragOffsetY = 0;
    QPoint CursorPos;

signals:
    // The launcher's own drag began: the engine's frames are wanted at once.
    void dragStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QSet<QObject *> m_surfaces;
    // A press on a surface, until the pointer has moved far enough with its button held to
    // begin the drag, or the button is released.
    std::optional<QPoint> m_pressPoint;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};
