/*
 * Builds installer bytes for tests by describing a payload in a block, signing that block and
 * appending the trailer to the unchanged payload.
 */
#include "SignedInstaller.h"

#include "session/InstallerSigner.h"
#include "session/InstallerTrailer.h"

#include <QCryptographicHash>

QByteArray SignedInstallerBytes(const QByteArray &payload, const Ed25519::PrivateKey &signer, const QString &version,
                                const QByteArray &product, const QByteArray &keyIdOf)
{
    InstallerTrailer::SignedBlock block;
    // Only the named key changes with keyIdOf; the signature below is still made with signer.
    block.keyId = Ed25519::keyId(keyIdOf.isEmpty() ? signer.publicKey() : keyIdOf);
    block.payloadLength = static_cast<quint64>(payload.size());
    block.payloadSha512 = QCryptographicHash::hash(payload, QCryptographicHash::Sha512);
    // The version must be one that parse accepts, since a refusal is not handled here.
    block.version = InstallerTrailer::Version::parse(version).value();
    block.productId = product;
    return payload + signedTrailer(signer, block);
}

QString PublicKeyHex(const Ed25519::PrivateKey &key)
{
    return QString::fromLatin1(key.publicKey().toHex());
}
