// Runs verifyInstaller off the UI thread so that hashing a large installer never blocks it.
// Ends Succeeded when the installer was accepted, Failed with the verifier's reason when it
// was refused; Result() holds the whole verification. A check once started is not stopped by
// cancel(); the job then ends Cancelled, whatever the verifier found.
#pragma once

#include "platform/BackgroundJob.h"
#include "session/InstallerVerifier.h"

class InstallerVerifyJob : public BackgroundJob {
    Q_OBJECT
public:
    explicit InstallerVerifyJob(InstallerVerifyRequest request, QObject *parent = nullptr);

    const InstallerVerification &Result() const { return Verification; }

private:
    void Begin() override;

    InstallerVerifyRequest Request;
    InstallerVerification Verification;
};
