// The floor of the start-up bench: the least a Qt 6 widget program does to show a window like
// the launcher's. A bare QWidget of the launcher's size (9/10 of the screen's width, 16:9),
// centred, frameless, with a 15 ms timer ticking like the launcher's engine timer, and
// nothing else: what startup.sh measures above this is the launcher's own cost.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("floor"));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int width = screen->geometry().width() * 9 / 10;
        window.resize(width, width * 9 / 16);
        window.move(screen->geometry().center() - window.rect().center());
    }
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    tick.start(15);
    window.show();
    return app.exec();
}
