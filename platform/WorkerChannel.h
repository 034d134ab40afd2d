// Carries calls from a job's worker thread to the job's own thread, for as long as the job
// lives. The job closes the channel in its destructor; later posts are dropped.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <memory>
#include <mutex>

class WorkerChannel {
public:
    explicit WorkerChannel(QObject *owner) : Owner(owner) {}

    // Queues `call` to run on the owner's thread.
    template <typename F> void Post(F call)
    {
        std::lock_guard guard(Lock);
        if (Owner)
            QMetaObject::invokeMethod(Owner, std::move(call), Qt::QueuedConnection);
    }

    void Close()
    {
        std::lock_guard guard(Lock);
        Owner = nullptr;
    }

private:
    std::mutex Lock;
    QObject *Owner;
};
