// Reads an installer's payload once: hashes it and, when asked, writes the same bytes to a
// copy, so that what is hashed is exactly what is copied.
#pragma once

#include <QByteArray>
#include <QString>

namespace InstallerPayload {

enum class Outcome { Complete, EndedEarly, ReadFailed, WriteFailed };

struct Digest {
    Outcome outcome = Outcome::ReadFailed;
    QByteArray sha512;  // set when Complete
    QString error;      // system error text for ReadFailed and WriteFailed
};

// Hashes the first length bytes of source (read by offset, the file position is unused);
// writes them to copy as well when copy is a descriptor (>= 0).
Digest hashAndCopy(int source, quint64 length, int copy = -1);

} // namespace InstallerPayload
