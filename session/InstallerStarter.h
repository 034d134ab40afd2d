// Starts a verified launcher installer.
#pragma once

#include <QString>

struct InstallerStart {
    bool started = false;
    QString message;  // one sentence for the console
};

// Makes the file executable for its owner only (0700) and starts it detached, without a
// shell, arguments or elevation, in the launcher's current folder.
InstallerStart startVerifiedInstaller(const QString &verifiedCopyPath);
