// Starts a job object and runs the event loop until its end signal fires (or the time-out
// passes), then 50 ms longer so that a second, wrong end signal would still be seen.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

template <typename Job, typename Signal, typename Handler>
void StartAndWait(Job &job, Signal endSignal, Handler onEnd, int timeoutMs = 120000)
{
    QEventLoop loop;
    QObject::connect(&job, endSignal, &loop, [&](const auto &...args) {
        onEnd(args...);
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}
