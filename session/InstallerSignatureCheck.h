// Checks the signature trailer of an opened installer file against the accepted publisher
// keys, before a byte of its payload is trusted.
#pragma once

#include "session/InstallerTrailer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Why an installer was refused; None when it was accepted.
enum class InstallerRefusal {
    None,
    NoPublisherKey,     // the build accepts no key: updates are never run
    BadPublisherKey,    // a configured key is not 64 hexadecimal digits
    Unreadable,         // the file cannot be opened, read or is not a regular file
    NoTrailer,          // no signature trailer at the very end (unsigned, cut short, extended)
    UnsupportedFormat,  // a trailer of another format version, or a malformed signed block
    UnknownKey,         // signed with a key this build does not accept
    BadSignature,       // signature does not verify: block, signature or key id changed
    Truncated,          // shorter than the signed payload plus trailer
    Extended,           // longer than the signed payload plus trailer
    ContentChanged,     // payload differs from the signed digest
    WrongProduct,       // signed for another product
    WrongVersion,       // signed version differs from the announced one
    CopyFailed,         // the verified copy could not be written
};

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
