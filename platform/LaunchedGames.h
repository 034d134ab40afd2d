// The games this launcher started, by catalog row. A game counts as running while the process
// started for it, or any process it forked (a game under wine leaves its work to others), is
// alive: the game is started in a session of its own, and that session is followed.
#pragma once

#include <QtGlobal>
#include <map>

class LaunchedGames {
public:
    // Records the process started for a row (replacing an earlier one).
    void recordStarted(int row, qint64 pid);
    // True while that process, or a process of the session it was started in, exists and has
    // not ended (a zombie counts as ended). A process id reused by an unrelated program is
    // told apart by its start time.
    // Once the session is found empty it is forgotten: its id may later be another's.
    bool isRunning(int row);
    // True once a process was started for the row, running or not.
    bool wasStarted(int row) const { return m_started.count(row) != 0; }

private:
    struct Mark {
        qint64 pid = 0;
        quint64 startTime = 0;
        qint64 session = 0; // 0 when the game shares the launcher's session: then the pid alone
    };
    std::map<int, Mark> m_started;
};

// Start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat), its
// session (field 6), and whether it is still alive; 0 and false when it does not exist.
struct ProcessStatus {
    bool alive = false;
    quint64 startTime = 0;
    qint64 session = 0;
};
ProcessStatus ReadProcessStatus(qint64 pid);

// True when a live process (not a zombie) belongs to the session.
bool SessionHasLiveProcess(qint64 session);
