/*
 * Wraps OpenSSL's EVP interface for Ed25519: public keys come in as raw bytes or hex, private keys
 * are generated or loaded from PEM, and messages are signed and verified in one call. Failures
 * come back as false, an empty array or a key whose isValid() is false. The OpenSSL objects are
 * held by unique_ptr, so the early returns release them.
 */
#include "session/Ed25519.h"

#include "platform/PosixFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <unistd.h>

namespace Ed25519 {

namespace {
struct MdCtxFree {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

const unsigned char *bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char *>(view.data());
}
} // namespace

QByteArray publicKeyFromHex(QStringView hex)
{
    if (hex.size() != 2 * PublicKeySize)
        return {};
    // fromHex skips characters that are not hex digits, so the length test alone is not enough: 63
    // digits and one stray character would still decode to 32 bytes.
    for (QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray keyId(QByteArrayView publicKey)
{
    return QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).first(8);
}

bool verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature)
{
    if (publicKey.size() != PublicKeySize || signature.size() != SignatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), PublicKeySize),
        EVP_PKEY_free);
    MdCtx ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and other errors may give a negative value, so the result is compared
    // with 1 and not used as a truth value.
    return EVP_DigestVerify(ctx.get(), bytes(signature), signature.size(), bytes(message),
                            message.size()) == 1;
}

// Defined here so that the header gets by with a forward declaration of EVP_PKEY and needs no
// OpenSSL include.
void PrivateKey::Free::operator()(EVP_PKEY *key) const
{
    EVP_PKEY_free(key);
}

PrivateKey PrivateKey::generate()
{
    PrivateKey result;
    result.key_.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    return result;
}

PrivateKey PrivateKey::load(const QString &path, QString *error)
{
    PrivateKey result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray pem = file.readAll();
    // The BIO reads pem in place without copying it; pem is declared first and so outlives it.
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    EVP_PKEY *key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    // PEM can also hold other key types, such as RSA. The key is still a raw pointer here, so a
    // rejected one is freed by hand; freeing null does nothing.
    if (!key || !EVP_PKEY_is_a(key, "ED25519")) {
        EVP_PKEY_free(key);
        *error = QStringLiteral("%1 holds no Ed25519 private key").arg(path);
        return result;
    }
    result.key_.reset(key);
    return result;
}

bool PrivateKey::save(const QString &path, QString *error) const
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        *error = QStringLiteral("cannot encode the private key");
        return false;
    }
    char *pem = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &pem);
    // O_EXCL makes an existing path fail, and the mode applies from creation, so the unencrypted
    // PEM is not exposed to other users even briefly.
    PosixFile::Fd file = PosixFile::open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!file.isOpen()) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, PosixFile::lastError());
        return false;
    }
    if (!PosixFile::writeAll(file.get(), QByteArrayView(pem, size)) || ::fsync(file.get()) != 0
        || !file.close()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, PosixFile::lastError());
        // Removes the partial file this call created; the message above is built first, while the
        // system error is still that of the failed write.
        QFile::remove(path);
        return false;
    }
    return true;
}

QByteArray PrivateKey::publicKey() const
{
    QByteArray raw(PublicKeySize, '\0');
    size_t size = raw.size();
    // size goes in as the buffer's capacity and comes back as the length written.
    if (!key_ || EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char *>(raw.data()), &size) != 1
        || size != PublicKeySize)
        return {};
    return raw;
}

QByteArray PrivateKey::sign(QByteArrayView message) const
{
    QByteArray signature(SignatureSize, '\0');
    size_t size = signature.size();
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key_ || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1
        || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                          bytes(message), message.size()) != 1
        || size != SignatureSize)
        return {};
    return signature;
}

} // namespace Ed25519
