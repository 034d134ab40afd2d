// Starts like the launcher (application, main window, dialogs) and ends as soon as the main
// window has painted for the first time, for finding where the time inside the process goes
// (startup.sh times the real launcher from outside). The caller passes the wall-clock time just
// before it started the process (QUORVEL_BENCH_START_NS, nanoseconds since the epoch); it prints
// how long after that the first paint was on the screen, so the figure covers loading the
// libraries and everything up to the paint, but not the program's end.
#include "app/MainFrm.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"
#include "platform/SingleInstance.h"
#include "platform/ui/FirstPaint.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QElapsedTimer phase;
    phase.start();
    SingleInstance instance;
    if (!instance.tryAcquire())
        return 1;
    QApplication app(argc, argv);
    const qint64 appReady = phase.restart();
    TMainForm MainForm; // the program's TLS trust comes after the first paint, as in the launcher
    const qint64 windowReady = phase.restart();
    if (!MainForm.MissingPackFile().isEmpty())
        return 1;
    TAbout About(MainForm.DialogSide());
    TConfig Config(MainForm.DialogSide());
    TMessageForm MessageForm(MainForm.DialogSide());
    MainForm.AttachDialogs(&About, &Config, &MessageForm);
    // Once the first paint is on the screen: the figure, and the end.
    AfterFirstPaint(&MainForm, [] {
        const qint64 started = qgetenv("QUORVEL_BENCH_START_NS").toLongLong();
        if (started > 0) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // The processor time so far, all threads: what the start-up itself costs,
            // whatever else the machine is running.
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL
                + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
            std::printf("first paint %lld ms after the start, %lld ms of processor time\n", now - started / 1000000,
                        cpuMs);
        }
        QCoreApplication::exit(0);
    });
    MainForm.show();
    const int status = app.exec();
    // The phases inside the process, for finding where the start-up time goes.
    std::fprintf(stderr, "application %lld ms, main window and dialogs %lld ms, first paint %lld ms\n", appReady,
                 windowReady, phase.elapsed());
    return status;
}
