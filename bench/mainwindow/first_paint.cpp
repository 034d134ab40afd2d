// Starts like the launcher (application, main window, dialogs) and ends as soon as the main
// window has painted for the first time. startup.sh times the whole process.
#include "app/MainFrm.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/ConfigFrm.h"
#include "dialogs/MessageFrm.h"

#include <QApplication>
#include <QTimer>

namespace {
class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Quit once this paint has been flushed to the screen.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TMainForm MainForm;
    if (!MainForm.MissingPackFile().isEmpty())
        return 1;
    TAbout About(MainForm);
    TConfig Config(MainForm);
    TMessageForm MessageForm(MainForm);
    MainForm.AttachDialogs(&About, &Config, &MessageForm);
    FirstPaintWatch watch;
    MainForm.installEventFilter(&watch);
    MainForm.show();
    return app.exec();
}
