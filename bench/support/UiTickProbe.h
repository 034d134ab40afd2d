// Measures how responsive the UI thread stays: a 10 ms timer on it, and the longest gap seen
// between two of its ticks.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class UiTickProbe {
public:
    UiTickProbe()
    {
        Clock.start();
        Timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const qint64 now = Clock.elapsed();
            Longest = std::max(Longest, now - Last);
            Last = now;
        });
        Timer.start(10);
    }
    qint64 LongestGapMs() const { return Longest; }

private:
    QTimer Timer;
    QElapsedTimer Clock;
    qint64 Last = 0;
    qint64 Longest = 0;
};
