#include "platform/ui/GamepadKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void SendGamepadKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    // The press may have moved the focus or closed a window: the release goes where it lands.
    QWidget *releaseTarget = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!releaseTarget)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(releaseTarget, &release);
}
