#include "session/InstallerVerifier.h"

#include "BuildConfig.h"
#include "platform/PosixFile.h"
#include "session/Ed25519.h"
#include "session/InstallerPayload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr auto refuse = refusedInstaller<InstallerVerification>;

// A new folder only its owner can enter (mkdtemp makes it 0700); empty on failure.
QString makePrivateFolder(const QString &parent)
{
    if (!QDir().mkpath(parent))
        return {};
    QByteArray pattern = QFile::encodeName(QDir(parent).absoluteFilePath(QStringLiteral("verified-XXXXXX")));
    // mkdtemp replaces the six X characters inside pattern itself, so the buffer must be writable
    // and afterwards holds the real folder name.
    if (!::mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

// Copies the checked payload into a private folder, hashing the bytes as they are written.
InstallerVerification copyPayload(int source, const InstallerVerifyRequest &request,
                                  const InstallerTrailer::SignedBlock &block)
{
    const QString folder = makePrivateFolder(request.workFolder);
    if (folder.isEmpty())
        return refuse(InstallerRefusal::CopyFailed,
                      QCoreApplication::translate("SessionTexts", "No private folder for the installer: %1.").arg(PosixFile::lastError()));
    const QString copyPath = QDir(folder).filePath(QFileInfo(request.downloadPath).fileName());
    const auto discard = [&] {
        QFile::remove(copyPath);
        QDir().rmdir(folder);
    };

    PosixFile::Fd copy = PosixFile::open(copyPath, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!copy.isOpen()) {
        discard();
        return refuse(InstallerRefusal::CopyFailed,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be copied: %1.").arg(PosixFile::lastError()));
    }
    const InstallerPayload::Digest digest = InstallerPayload::hashAndCopy(source, block.payloadLength, copy.get());
    const bool stored = digest.outcome == InstallerPayload::Outcome::Complete && ::fsync(copy.get()) == 0
                        && copy.close();
    const QString storeError = PosixFile::lastError();
    copy.reset();
    if (stored && digest.sha512 == block.payloadSha512) {
        InstallerVerification result;
        result.verifiedCopyPath = copyPath;
        result.version = block.version.text();
        result.message = QCoreApplication::translate("SessionTexts", "The installer %1 is signed by the publisher.").arg(result.version);
        return result;
    }
    discard();
    switch (digest.outcome) {
    case InstallerPayload::Outcome::ReadFailed:
        return refuse(InstallerRefusal::Unreadable,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be read: %1.").arg(digest.error));
    case InstallerPayload::Outcome::WriteFailed:
        return refuse(InstallerRefusal::CopyFailed,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be copied: %1.").arg(digest.error));
    case InstallerPayload::Outcome::EndedEarly:
        return refuse(InstallerRefusal::ContentChanged,
                      QCoreApplication::translate("SessionTexts", "The installer changed while it was checked."));
    case InstallerPayload::Outcome::Complete:
        break;
    }
    if (!stored)
        return refuse(InstallerRefusal::CopyFailed,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be copied: %1.").arg(storeError));
    return refuse(InstallerRefusal::ContentChanged,
                  QCoreApplication::translate("SessionTexts", "The installer's content differs from what was signed."));
}

InstallerVerification verifyAndCopy(const InstallerVerifyRequest &request)
{
    QList<QByteArray> keys;
    for (const QString &hex : request.publisherKeys) {
        if (hex.isEmpty())
            continue;
        const QByteArray key = Ed25519::publicKeyFromHex(hex);
        if (key.isEmpty())
            return refuse(InstallerRefusal::BadPublisherKey,
                          QCoreApplication::translate("SessionTexts", "This launcher's publisher key is not 64 hexadecimal digits; "
                                         "it runs no installer."));
        keys.append(key);
    }
    if (keys.isEmpty())
        return refuse(InstallerRefusal::NoPublisherKey,
                      QCoreApplication::translate("SessionTexts", "This launcher was built without a publisher key; it runs no installer."));

    const PosixFile::Fd download = PosixFile::open(request.downloadPath, O_RDONLY);
    if (!download.isOpen())
        return refuse(InstallerRefusal::Unreadable,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be opened: %1.").arg(PosixFile::lastError()));
    const InstallerSignatureCheck check = checkInstallerSignature(download.get(), keys, request.productId);
    if (check.refusal != InstallerRefusal::None)
        return refuse(check.refusal, check.message);
    const QString signedVersion = check.block.version.text();
    if (signedVersion != request.announcedVersion)
        return refuse(InstallerRefusal::WrongVersion,
                      QCoreApplication::translate("SessionTexts", "The installer is version %1, but the service announced %2.")
                          .arg(signedVersion, request.announcedVersion));
    const std::optional<InstallerTrailer::Version> running = InstallerTrailer::Version::parse(request.runningVersion);
    if (!running)
        return refuse(InstallerRefusal::NotNewer,
                      QCoreApplication::translate("SessionTexts", "This launcher's own version is unknown; it runs no installer."));
    if (check.block.version <= *running)
        return refuse(InstallerRefusal::NotNewer,
                      QCoreApplication::translate("SessionTexts", "The installer is version %1, not newer than this launcher's %2.")
                          .arg(signedVersion, running->text()));
    if (request.afterSignatureCheck)
        request.afterSignatureCheck();
    return copyPayload(download.get(), request, check.block);
}

} // namespace

QStringList builtInPublisherKeys()
{
    return {QString::fromLatin1(BuildConfig::PublisherKey), QString::fromLatin1(BuildConfig::PublisherKeyNext)};
}

InstallerVerification verifyInstaller(const InstallerVerifyRequest &request)
{
    InstallerVerification result = verifyAndCopy(request);
    // Applies to every refusal, even a missing publisher key found before the download is opened.
    // After acceptance the download stays in place.
    if (!result.accepted())
        QFile::remove(request.downloadPath);
    return result;
}
