#include "session/InstallerVerifyJob.h"

InstallerVerifyJob::InstallerVerifyJob(InstallerVerifyRequest request, QObject *parent)
    : BackgroundJob(parent), Request(std::move(request))
{
}

void InstallerVerifyJob::Begin()
{
    // The work gets its own copy of the request: it may outlive the job.
    RunInBackground([this, mail = Mailbox(), request = Request] {
        InstallerVerification verification = verifyInstaller(request);
        mail.Post([this, verification = std::move(verification)] {
            Verification = verification;
            if (IsCancelRequested())
                Finish(JobEnd::Cancelled);
            else
                Finish(Verification.accepted() ? JobEnd::Succeeded : JobEnd::Failed, Verification.message);
        });
    });
}
