// Verifies a downloaded launcher installer and makes the one copy that may be run.
#pragma once

#include "session/InstallerSignatureCheck.h"

#include <QString>
#include <QStringList>

#include <functional>

// The product id our launcher installers are signed for.
inline constexpr char LauncherProductId[] = "quorvel-launcher";

struct InstallerVerifyRequest {
    QString downloadPath;        // the downloaded installer, trailer included
    QStringList publisherKeys;   // accepted keys, 64 hex digits each; empty entries are unset
    QString announcedVersion;    // the launcher version the service announced
    QString runningVersion;      // this launcher's own version; the installer must be newer
    QString workFolder;          // where the private folder for the verified copy is made
    QByteArray productId = LauncherProductId;
    // Runs between the signature check and the copy; lets tests change the download then.
    std::function<void()> afterSignatureCheck;
};

struct InstallerVerification {
    InstallerRefusal refusal = InstallerRefusal::None;
    QString message;           // one sentence for the console, for success and refusal
    QString verifiedCopyPath;  // the copy to run, in a fresh folder readable by the owner only
    QString version;           // the signed version

    bool accepted() const { return refusal == InstallerRefusal::None; }
};

// The publisher keys built into this launcher (current and next; empty text = not set).
QStringList builtInPublisherKeys();

// Verifies the download and copies its payload, hashing exactly the bytes it copies, into a
// fresh private folder under workFolder. The download is opened once; its path is never read
// again after the check. A refused download is deleted. Blocks: run it off the UI thread.
InstallerVerification verifyInstaller(const InstallerVerifyRequest &request);
