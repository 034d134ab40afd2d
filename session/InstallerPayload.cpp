/*
 * Walks a payload in chunks of at most 1 MiB, so memory use does not grow with the installer, and
 * feeds the same buffer to SHA-512 and to the optional copy.
 */
#include "session/InstallerPayload.h"

#include "platform/PosixFile.h"

#include <QCryptographicHash>
#include <QString>

#include <algorithm>

namespace InstallerPayload {

namespace {
constexpr quint64 ChunkSize = 1 << 20;
}

Digest hashAndCopy(int source, quint64 length, int copy)
{
    Digest result;
    QCryptographicHash hash(QCryptographicHash::Sha512);
    QByteArray chunk;
    for (quint64 offset = 0; offset < length;) {
        const auto want = static_cast<qsizetype>(std::min(ChunkSize, length - offset));
        // A fresh Digest already says ReadFailed, so just the error text is added.
        if (!PosixFile::readAt(source, static_cast<qint64>(offset), want, &chunk)) {
            result.error = PosixFile::lastError();
            return result;
        }
        if (chunk.isEmpty()) {
            result.outcome = Outcome::EndedEarly;
            return result;
        }
        hash.addData(chunk);
        if (copy >= 0 && !PosixFile::writeAll(copy, chunk)) {
            result.outcome = Outcome::WriteFailed;
            result.error = PosixFile::lastError();
            return result;
        }
        // Advances by what was read, not by what was asked for, so a short read simply continues
        // from there. A length of 0 skips the loop and yields the digest of empty input.
        offset += static_cast<quint64>(chunk.size());
    }
    result.outcome = Outcome::Complete;
    result.sha512 = hash.result();
    return result;
}

} // namespace InstallerPayload
