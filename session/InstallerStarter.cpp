#include "session/InstallerStarter.h"

#include "platform/PosixFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

InstallerStart startVerifiedInstaller(const QString &verifiedCopyPath)
{
    InstallerStart result;
    if (::chmod(QFile::encodeName(verifiedCopyPath).constData(), S_IRWXU) != 0) {
        result.message = QCoreApplication::translate("SessionTexts", "The installer cannot be made executable: %1.").arg(PosixFile::lastError());
        return result;
    }
    if (!QProcess::startDetached(verifiedCopyPath, {})) {
        result.message = QCoreApplication::translate("SessionTexts", "The installer could not be started.");
        return result;
    }
    result.started = true;
    result.message = QCoreApplication::translate("SessionTexts", "The installer has started.");
    return result;
}
