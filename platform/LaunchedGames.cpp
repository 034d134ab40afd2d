#include "platform/LaunchedGames.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

ProcessStatus ReadProcessStatus(qint64 pid)
{
    ProcessStatus status;
    if (pid <= 0)
        return status;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return status;
    const QByteArray line = stat.readAll();
    // The command name (field 2) may hold blanks and parentheses: fields resume after the last ")".
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return status;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // fields[0] is field 3 (state); field 6 (session) is fields[3]; field 22 (start time) is
    // fields[19].
    if (fields.size() < 20)
        return status;
    const char state = fields[0].isEmpty() ? 'Z' : fields[0].at(0);
    status.alive = state != 'Z' && state != 'X';
    status.session = fields[3].toLongLong();
    status.startTime = fields[19].toULongLong();
    return status;
}

bool SessionHasLiveProcess(qint64 session)
{
    if (session <= 0)
        return false;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(proc)) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0)
            continue;
        const ProcessStatus status = ReadProcessStatus(pid);
        if (status.alive && status.session == session) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

void LaunchedGames::recordStarted(int row, qint64 pid)
{
    if (const auto it = m_started.find(row); it != m_started.end() && !it->second.ended)
        m_ended.push_back({row, it->second.started, m_clock()});
    const ProcessStatus status = ReadProcessStatus(pid);
    // A game left in the launcher's own session cannot be told apart from the launcher by
    // its session: only its own process counts then.
    const qint64 session = status.session == qint64(::getsid(0)) ? 0 : status.session;
    m_started[row] = {pid, status.startTime, session, m_clock(), false};
}

bool LaunchedGames::isRunning(int row)
{
    const auto it = m_started.find(row);
    return it != m_started.end() && stillRuns(row, it->second);
}

bool LaunchedGames::stillRuns(int row, Mark &mark)
{
    if (mark.ended)
        return false;
    const ProcessStatus now = ReadProcessStatus(mark.pid);
    if (now.alive && now.startTime == mark.startTime)
        return true;
    if (SessionHasLiveProcess(mark.session))
        return true;
    mark.session = 0; // the game has ended: no more walks over /proc for it
    mark.ended = true;
    m_ended.push_back({row, mark.started, m_clock()});
    return false;
}

std::vector<EndedGameSession> LaunchedGames::takeEndedSessions()
{
    for (auto &[row, mark] : m_started)
        stillRuns(row, mark);
    return std::exchange(m_ended, {});
}
