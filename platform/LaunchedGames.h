// The games this launcher started, by catalog row. A game counts as running while the process
// started for it, or any process it forked (a game under wine leaves its work to others), is
// alive: the game is started in a session of its own, and that session is followed.
#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

// One run of a game from its start to the moment it was first found ended.
struct EndedGameSession {
    int Row = 0;
    std::chrono::system_clock::time_point Started, Ended;
};

class LaunchedGames {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // `clock` gives the wall-clock time of starts and ends (the system's; tests give their own).
    explicit LaunchedGames(Clock clock = &std::chrono::system_clock::now) : m_clock(std::move(clock)) {}
    // The clock of the starts and ends recorded from now on (tests of a whole window give theirs).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Records the process started for a row (replacing an earlier one: a run still followed
    // then counts as ended now, as far as this launcher can tell).
    void recordStarted(int row, qint64 pid);
    // True while that process, or a process of the session it was started in, exists and has
    // not ended (a zombie counts as ended). A process id reused by an unrelated program is
    // told apart by its start time.
    // Once the session is found empty it is forgotten: its id may later be another's.
    bool isRunning(int row);
    // True once a process was started for the row, running or not.
    bool wasStarted(int row) const { return m_started.count(row) != 0; }

    // Every run found ended since the last call, each once, in the order the ends were found;
    // looks at every game still followed (call it from a timer: its period is how late an
    // end may be noticed). What the playtime of each game adds up.
    std::vector<EndedGameSession> takeEndedSessions();

private:
    struct Mark {
        qint64 pid = 0;
        quint64 startTime = 0;
        qint64 session = 0; // 0 when the game shares the launcher's session: then the pid alone
        std::chrono::system_clock::time_point started;
        bool ended = false; // found ended, and its run handed to m_ended
    };
    // Whether the mark's game still runs; the first time it does not, its run is ended.
    bool stillRuns(int row, Mark &mark);

    Clock m_clock;
    std::map<int, Mark> m_started;
    std::vector<EndedGameSession> m_ended;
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
