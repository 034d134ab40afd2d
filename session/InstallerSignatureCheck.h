// Checks the signature trailer of an opened installer file against the accepted publisher
// keys, before a byte of its payload is trusted.
#pragma once

#include "session/InstallerRefusal.h"
#include "session/InstallerTrailer.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct InstallerSignatureCheck {
    InstallerRefusal refusal = InstallerRefusal::None;
    QString message;                   // why it was refused, one sentence for the console
    InstallerTrailer::SignedBlock block;  // valid when refusal is None
};

// Reads the trailer at the end of the open file fd and checks framing, key id, signature,
// product id and that the file is exactly the signed payload plus the trailer. The payload
// digest is not checked here: the caller hashes the payload while it uses it.
InstallerSignatureCheck checkInstallerSignature(int fd, const QList<QByteArray> &publicKeys,
                                                const QByteArray &productId);
