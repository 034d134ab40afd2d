// Signed launcher installers made at test time.
#pragma once

#include "session/Ed25519.h"
#include "session/InstallerVerifier.h"

#include <QByteArray>
#include <QString>

// The payload followed by its trailer, signed by signer for version and product. The block
// names the signer's key unless keyIdOf gives another public key to name (a forgery).
QByteArray SignedInstallerBytes(const QByteArray &payload, const Ed25519::PrivateKey &signer,
                                const QString &version = QStringLiteral("1.0.0.2"),
                                const QByteArray &product = LauncherProductId, const QByteArray &keyIdOf = {});

// The public key as the build settings write it: 64 hexadecimal digits.
QString PublicKeyHex(const Ed25519::PrivateKey &key);
