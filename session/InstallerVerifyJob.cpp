#include "session/InstallerVerifyJob.h"

#include <QThread>

InstallerVerifyJob::InstallerVerifyJob(InstallerVerifyRequest request, QObject *parent)
    : QObject(parent), request_(std::move(request)), result_(std::make_shared<InstallerVerification>())
{
}

void InstallerVerifyJob::start()
{
    if (started_)
        return;
    started_ = true;
    // The worker gets its own copies: it may outlive the job.
    worker_ = QThread::create([request = request_, result = result_] { *result = verifyInstaller(request); });
    connect(worker_, &QThread::finished, this, &InstallerVerifyJob::onWorkerFinished);
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    worker_->start();
}

void InstallerVerifyJob::onWorkerFinished()
{
    worker_ = nullptr;
    emit finished(*result_);
}
