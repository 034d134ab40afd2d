#include "platform/LaunchedGames.h"

#include <QByteArray>
#include <QFile>
#include <QList>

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
    // fields[0] is field 3 (state); field 22 (start time) is fields[19].
    if (fields.size() < 20)
        return status;
    const char state = fields[0].isEmpty() ? 'Z' : fields[0].at(0);
    status.alive = state != 'Z' && state != 'X';
    status.startTime = fields[19].toULongLong();
    return status;
}

void LaunchedGames::recordStarted(int row, qint64 pid)
{
    m_started[row] = {pid, ReadProcessStatus(pid).startTime};
}

bool LaunchedGames::isRunning(int row) const
{
    const auto it = m_started.find(row);
    if (it == m_started.end())
        return false;
    const ProcessStatus now = ReadProcessStatus(it->second.pid);
    return now.alive && now.startTime == it->second.startTime;
}
