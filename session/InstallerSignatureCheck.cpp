#include "session/InstallerSignatureCheck.h"

#include "platform/PosixFile.h"
#include "session/Ed25519.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

// Binds the shared template to this result type; a refused result keeps a default block.
constexpr auto refuse = refusedInstaller<InstallerSignatureCheck>;

} // namespace

InstallerSignatureCheck checkInstallerSignature(int fd, const QList<QByteArray> &publicKeys,
                                                const QByteArray &productId)
{
    using namespace InstallerTrailer;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(InstallerRefusal::Unreadable, QCoreApplication::translate("SessionTexts", "The installer is not a readable file."));
    const auto fileSize = static_cast<quint64>(info.st_size);
    if (fileSize < static_cast<quint64>(Size))
        return refuse(InstallerRefusal::NoTrailer,
                      QCoreApplication::translate("SessionTexts", "The installer is too short to carry a signature."));

    QByteArray trailerBytes;
    if (!PosixFile::readAt(fd, static_cast<qint64>(fileSize) - Size, Size, &trailerBytes))
        return refuse(InstallerRefusal::Unreadable,
                      QCoreApplication::translate("SessionTexts", "The installer cannot be read: %1.").arg(PosixFile::lastError()));
    Parts parts;
    switch (splitTrailer(trailerBytes, &parts)) {
    case ReadProblem::Missing:
        return refuse(InstallerRefusal::NoTrailer,
                      QCoreApplication::translate("SessionTexts", "The installer carries no signature at its end "
                                     "(unsigned, cut short or with bytes appended)."));
    case ReadProblem::Unsupported:
        return refuse(InstallerRefusal::UnsupportedFormat,
                      QCoreApplication::translate("SessionTexts", "The installer's signature has an unknown format."));
    case ReadProblem::None:
        break;
    }

    // The key id only picks the key; the signature decides.
    const QByteArray keyIdInBlock = keyIdOf(parts.blockBytes);
    const QByteArray *signer = nullptr;
    for (const QByteArray &key : publicKeys)
        if (Ed25519::keyId(key) == keyIdInBlock)
            signer = &key;
    if (!signer)
        return refuse(InstallerRefusal::UnknownKey,
                      QCoreApplication::translate("SessionTexts", "The installer is signed with a key this launcher does not accept."));
    if (!Ed25519::verify(*signer, signedMessage(parts.blockBytes), parts.signature))
        return refuse(InstallerRefusal::BadSignature,
                      QCoreApplication::translate("SessionTexts", "The installer's signature does not verify: the file was altered."));

    const std::optional<SignedBlock> block = decodeBlock(parts.blockBytes);
    if (!block)
        return refuse(InstallerRefusal::UnsupportedFormat,
                      QCoreApplication::translate("SessionTexts", "The installer's signed block is malformed."));
    if (block->productId != productId)
        return refuse(InstallerRefusal::WrongProduct,
                      QCoreApplication::translate("SessionTexts", "The installer is signed for another product (%1).")
                          .arg(QString::fromLatin1(block->productId)));
    const quint64 expectedSize = block->payloadLength + static_cast<quint64>(Size);
    if (block->payloadLength > fileSize || fileSize < expectedSize)
        return refuse(InstallerRefusal::Truncated,
                      QCoreApplication::translate("SessionTexts", "The installer is shorter than signed: the file was cut short."));
    if (fileSize > expectedSize)
        return refuse(InstallerRefusal::Extended,
                      QCoreApplication::translate("SessionTexts", "The installer is longer than signed: bytes were added."));

    InstallerSignatureCheck check;
    check.block = *block;
    return check;
}
