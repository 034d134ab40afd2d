/*
 * Makes a two-step certificate chain in memory with OpenSSL: an authority that signs itself, then
 * a server certificate signed with the authority's key. Both go through the same stages of key,
 * basic fields, extensions and signature, and the results leave as PEM text. The signature must
 * come last because it covers everything set before it. Failed checks throw, and the smart
 * pointers then free what was made so far.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr MakeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL which certificates to read keys from, for the extensions that are
    // derived from a key instead of spelled out in value.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one still has to be freed here.
    X509_EXTENSION_free(ext);
}

CertPtr MakeCertificate(EVP_PKEY *key, const char *commonName, long serial, X509 *issuer)
{
    CertPtr cert(X509_new(), &X509_free);
    Check(cert != nullptr, "certificate");
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past keeps the certificate valid for a clock that runs slightly
    // behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, as a root does.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509_set_pubkey(cert.get(), key);
    return cert;
}

QByteArray ToPem(const std::function<int(BIO *)> &write)
{
    BioPtr bio(BIO_new(BIO_s_mem()), &BIO_free);
    Check(bio && write(bio.get()) == 1, "PEM output");
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO, which is freed on return, so the bytes are copied out.
    return QByteArray(data, size);
}

} // namespace

TestCertificates MakeTestCertificates()
{
    KeyPtr authorityKey = MakeKey();
    CertPtr authority = MakeCertificate(authorityKey.get(), "Quorvel Test Authority", 1, nullptr);
    AddExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The identifier is a hash of the public key, which MakeCertificate has already set. It must
    // be present before the server certificate is made, as that one's authority key identifier is
    // taken from it.
    AddExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) > 0, "CA signature");

    KeyPtr serverKey = MakeKey();
    CertPtr server = MakeCertificate(serverKey.get(), "127.0.0.1", 2, authority.get());
    AddExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
    // Clients match the address they connect to against these names, so the IP entry is needed for
    // connections to 127.0.0.1.
    AddExtension(server.get(), authority.get(), NID_subject_alt_name,
                 "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid:always");
    Check(X509_sign(server.get(), authorityKey.get(), EVP_sha256()) > 0, "server signature");

    TestCertificates result;
    result.authorityPem = ToPem([&](BIO *bio) { return PEM_write_bio_X509(bio, authority.get()); });
    result.serverPem = ToPem([&](BIO *bio) { return PEM_write_bio_X509(bio, server.get()); });
    // The null cipher writes the key unencrypted, so it loads without a passphrase.
    result.serverKeyPem = ToPem([&](BIO *bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return result;
}
