// Runs verifyInstaller on a worker thread so that hashing a large installer never blocks
// the UI thread; reports once through finished() in the thread that owns the job. A job
// destroyed while its worker runs drops the result; the worker finishes on its own.
#pragma once

#include "session/InstallerVerifier.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

class InstallerVerifyJob : public QObject {
    Q_OBJECT
public:
    explicit InstallerVerifyJob(InstallerVerifyRequest request, QObject *parent = nullptr);

    // Starts the verification; later calls do nothing.
    void start();
    bool isRunning() const { return worker_ != nullptr; }

signals:
    // Fires exactly once per job, after start().
    void finished(const InstallerVerification &result);

private:
    void onWorkerFinished();

    InstallerVerifyRequest request_;
    std::shared_ptr<InstallerVerification> result_;
    QPointer<QThread> worker_;
    bool started_ = false;
};
