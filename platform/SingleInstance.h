// One launcher per user: a lock file named after the instance in the user's runtime folder.
// A lock left by a crashed run is stale (its process is gone) and is taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString &name = QStringLiteral("Quorvel-App"));
    ~SingleInstance();

    // True when this process now holds the instance; false when another live process does.
    bool tryAcquire();
    // Tries for up to timeoutMs, for a launcher that is ending; true once this process holds
    // the instance.
    bool waitToAcquire(int timeoutMs);
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
