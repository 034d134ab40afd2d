// Ed25519 keys and signatures (OpenSSL 3, one-shot sign and verify).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace Ed25519 {

inline constexpr qsizetype PublicKeySize = 32;
inline constexpr qsizetype SignatureSize = 64;

// The raw public key of 64 hexadecimal digits, or empty when the text is not one.
QByteArray publicKeyFromHex(QStringView hex);
// The first 8 bytes of SHA-256 over the raw public key: names the key in a signature.
QByteArray keyId(QByteArrayView publicKey);
bool verify(QByteArrayView publicKey, QByteArrayView message, QByteArrayView signature);

class PrivateKey {
public:
    static PrivateKey generate();
    // Reads a PEM (PKCS#8) Ed25519 private key; invalid() with *error set on failure.
    static PrivateKey load(const QString &path, QString *error);

    bool isValid() const { return key_ != nullptr; }
    // Writes the key as PEM to a new file readable by its owner only; never overwrites.
    bool save(const QString &path, QString *error) const;
    QByteArray publicKey() const;
    QByteArray sign(QByteArrayView message) const;

private:
    struct Free {
        void operator()(EVP_PKEY *key) const;
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

} // namespace Ed25519
