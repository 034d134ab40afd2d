#include "download/CurlTrust.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

// Adds every certificate of the PEM file to the context's store, after the system's.
CURLcode AddExtraAuthorities(CURL *, void *sslCtx, void *userData)
{
    const auto *file = static_cast<const std::string *>(userData);
    BIO *bio = BIO_new_file(file->c_str(), "r");
    if (!bio)
        return CURLE_SSL_CACERT_BADFILE;
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslCtx));
    int added = 0;
    while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    ERR_clear_error(); // the end of the file reads as an error
    BIO_free(bio);
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

} // namespace

namespace CurlTrust {

void Apply(CURL *curl, const std::string &extraCaFile)
{
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCaFile.empty()) {
        // A shared cached store would collect the extra authorities across handles.
        curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &AddExtraAuthorities);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<std::string *>(&extraCaFile));
    }
}

} // namespace CurlTrust
