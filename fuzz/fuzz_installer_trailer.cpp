// The installer's signature trailer and its check. The first byte picks how the rest is used:
// even - the rest is the whole file as downloaded (framing, key id, lengths);
// odd  - the rest is a payload, then a signed block, signed here with this process's key
//        after its key id is set to that key's, so the checks after the signature run too.
#include "session/Ed25519.h"
#include "session/InstallerSignatureCheck.h"
#include "session/InstallerVerifier.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int MemoryFile(const QByteArray &bytes)
{
    const int fd = ::memfd_create("installer", 0);
    if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size())
        std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    static const QList<QByteArray> keys{key.publicKey()};
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QByteArray file = rest;
    if (data[0] & 1) {
        if (rest.size() < InstallerTrailer::BlockSize)
            return 0;
        const QByteArray payload = rest.first(rest.size() - InstallerTrailer::BlockSize);
        QByteArray block = rest.last(InstallerTrailer::BlockSize);
        const QByteArray id = Ed25519::keyId(key.publicKey());
        block.replace(12, id.size(), id); // after the magic, the format version and a reserved field
        file = payload + InstallerTrailer::encodeTrailer(block, key.sign(InstallerTrailer::signedMessage(block)));
    }
    InstallerTrailer::Parts parts;
    if (file.size() >= InstallerTrailer::Size
        && InstallerTrailer::splitTrailer(QByteArrayView(file).last(InstallerTrailer::Size), &parts)
               == InstallerTrailer::ReadProblem::None)
        InstallerTrailer::decodeBlock(parts.blockBytes);

    const int fd = MemoryFile(file);
    const InstallerSignatureCheck check = checkInstallerSignature(fd, keys, LauncherProductId);
    ::close(fd);
    if (check.refusal == InstallerRefusal::None
        && (check.block.payloadLength + InstallerTrailer::Size != quint64(file.size())
            || check.block.productId != QByteArray(LauncherProductId)))
        std::abort();
    return 0;
}
