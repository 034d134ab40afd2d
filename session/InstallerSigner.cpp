/*
 * Produces a signed installer: the payload is copied and hashed in one pass, then a trailer with
 * the signed block is appended. The block can be signed only after the copy, because it contains
 * the payload's digest. Output goes through QSaveFile, so the target path changes only at commit
 * and a failed run leaves an earlier file there as it was.
 */
#include "session/InstallerSigner.h"

#include "platform/PosixFile.h"
#include "session/InstallerPayload.h"

#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray signedTrailer(const Ed25519::PrivateKey &key, const InstallerTrailer::SignedBlock &block)
{
    const QByteArray blockBytes = InstallerTrailer::encodeBlock(block);
    const QByteArray signature = key.sign(InstallerTrailer::signedMessage(blockBytes));
    // An empty signature means signing failed; passing on an empty trailer lets the caller detect
    // it.
    if (signature.isEmpty())
        return {};
    return InstallerTrailer::encodeTrailer(blockBytes, signature);
}

bool signInstaller(const Ed25519::PrivateKey &key, const InstallerSignRequest &request, QString *error)
{
    if (!key.isValid()) {
        *error = QStringLiteral("no private key");
        return false;
    }
    // Checked before any file is opened, so a bad request leaves no output behind.
    if (!InstallerTrailer::isValidProductId(request.productId)) {
        *error = QStringLiteral("the product id must be 1 to 31 printable ASCII characters");
        return false;
    }
    const PosixFile::Fd payload = PosixFile::open(request.payloadPath, O_RDONLY);
    struct stat info {};
    if (!payload.isOpen() || ::fstat(payload.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = QStringLiteral("cannot read %1").arg(request.payloadPath);
        return false;
    }

    QSaveFile output(request.outputPath);
    if (!output.open(QIODevice::WriteOnly) || !output.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(request.outputPath, output.errorString());
        return false;
    }
    InstallerTrailer::SignedBlock block;
    block.keyId = Ed25519::keyId(key.publicKey());
    // The size is fixed here and also bounds the copy. A payload that shrinks meanwhile ends the
    // copy early; bytes appended to it meanwhile are not included.
    block.payloadLength = static_cast<quint64>(info.st_size);
    block.version = request.version;
    block.productId = request.productId;
    // The payload goes straight to the output's descriptor; the trailer follows it there.
    const InstallerPayload::Digest digest =
        InstallerPayload::hashAndCopy(payload.get(), block.payloadLength, output.handle());
    // An early end of the payload carries no system error text, hence the substitute wording in
    // the message.
    if (digest.outcome != InstallerPayload::Outcome::Complete) {
        output.cancelWriting();
        *error = QStringLiteral("cannot copy %1 to %2: %3")
                     .arg(request.payloadPath, request.outputPath,
                          digest.error.isEmpty() ? QStringLiteral("it changed while being read") : digest.error);
        return false;
    }
    block.payloadSha512 = digest.sha512;
    const QByteArray trailer = signedTrailer(key, block);
    // The order matters: commit puts the file in place and must come after the trailer is written.
    // On failure the uncommitted temporary file is discarded when output is destroyed.
    if (trailer.isEmpty() || !PosixFile::writeAll(output.handle(), trailer) || !output.commit()) {
        *error = QStringLiteral("cannot write %1").arg(request.outputPath);
        return false;
    }
    return true;
}
