// Starts like the launcher (application, main window, dialogs) and ends as soon as the main
// window has painted for the first time. startup.sh times the whole process.
#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <QTimer>

namespace {
// The window itself is covered by its background picture, so watch every control inside it.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget *window) : m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && !m_seen && widget && widget->window() == m_window) {
            m_seen = true;
            // Quit once this paint has been flushed to the screen.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer phase;
    phase.start();
    QApplication app(argc, argv);
    const qint64 appReady = phase.restart();
    TMainForm MainForm;
    const qint64 windowReady = phase.restart();
    if (!MainForm.MissingPackFile().isEmpty())
        return 1;
    TAbout About(MainForm);
    TConfig Config(MainForm);
    TMessageForm MessageForm(MainForm);
    MainForm.AttachDialogs(&About, &Config, &MessageForm);
    FirstPaintWatch watch(&MainForm);
    app.installEventFilter(&watch);
    MainForm.show();
    const int status = app.exec();
    // The phases inside the process, for finding where the start-up time goes.
    std::fprintf(stderr, "application %lld ms, main window and dialogs %lld ms, first paint %lld ms\n", appReady,
                 windowReady, phase.elapsed());
    return status;
}
