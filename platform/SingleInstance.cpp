#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a lock whose process is gone counts as stale; a long-running launcher's lock never
    // ages out.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::waitToAcquire(int timeoutMs)
{
    return m_lock->isLocked() || m_lock->tryLock(timeoutMs);
}

bool SingleInstance::tryAcquire()
{
    // tryLock removes a lock whose owning process no longer exists (a crashed run).
    return m_lock->isLocked() || m_lock->tryLock(0);
}
