// Appends a signature trailer to an installer (used by quorvel-sign and the tests).
#pragma once

#include "session/Ed25519.h"
#include "session/InstallerTrailer.h"

#include <QString>

struct InstallerSignRequest {
    QString payloadPath;   // the installer as built
    QString outputPath;    // payload followed by the trailer; replaced atomically
    InstallerTrailer::Version version;
    QByteArray productId;
};

// Signs the payload with key; on failure returns false with *error set and leaves no output.
bool signInstaller(const Ed25519::PrivateKey &key, const InstallerSignRequest &request, QString *error);

// The trailer for a block: its signature by key over the domain-separated message;
// empty when the key cannot sign.
QByteArray signedTrailer(const Ed25519::PrivateKey &key, const InstallerTrailer::SignedBlock &block);
