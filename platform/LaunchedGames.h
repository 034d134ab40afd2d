// The games this launcher started, by catalog row. Without an X11 display a game's window
// cannot be searched, so "running" then means: the process started for that row still lives.
#pragma once

#include <QtGlobal>
#include <map>

class LaunchedGames {
public:
    // Records the process started for a row (replacing an earlier one).
    void recordStarted(int row, qint64 pid);
    // True while that process exists and has not ended (a zombie counts as ended). A process
    // id reused by an unrelated program is told apart by its start time.
    bool isRunning(int row) const;
    // True once a process was started for the row, running or not.
    bool wasStarted(int row) const { return m_started.count(row) != 0; }

private:
    struct Mark {
        qint64 pid = 0;
        quint64 startTime = 0;
    };
    std::map<int, Mark> m_started;
};

// Start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat), and
// whether it is still alive; 0 and false when it does not exist.
struct ProcessStatus {
    bool alive = false;
    quint64 startTime = 0;
};
ProcessStatus ReadProcessStatus(qint64 pid);
