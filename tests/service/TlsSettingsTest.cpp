// What the service offers in TLS: 1.2 with forward-secret AEAD suites only (ECDHE with
// AES-GCM or ChaCha20-Poly1305), chosen in the server's order; 1.3 with OpenSSL's suites.
#include "RawConnections.h"
#include "ServiceFixture.h"

#include <chrono>
#include <string>

namespace {

// A TLS 1.2 client offering the suites of `list` (OpenSSL names, in the client's order).
RawTlsConnection::Configure Tls12Offering(const std::string &list)
{
    return [list](SSL_CTX *context) {
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(context, list.c_str());
    };
}

} // namespace

TEST_F(ServiceTest, Tls12RefusesCbcSuitesAndTakesAeadOnesInTheServersOrder)
{
    // The test certificates are ECDSA ones (scripts/make-certs.sh).
    for (const char *cbc : {"ECDHE-ECDSA-AES128-SHA", "ECDHE-ECDSA-AES256-SHA", "ECDHE-ECDSA-AES128-SHA256",
                            "ECDHE-ECDSA-AES256-SHA384", "ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA384"}) {
        RawTlsConnection connection(service.port(), Tls12Offering(cbc));
        EXPECT_FALSE(connection.handshake()) << cbc << " was taken";
    }
    for (const char *aead : {"ECDHE-ECDSA-AES128-GCM-SHA256", "ECDHE-ECDSA-AES256-GCM-SHA384",
                             "ECDHE-ECDSA-CHACHA20-POLY1305"}) {
        RawTlsConnection connection(service.port(), Tls12Offering(aead));
        ASSERT_TRUE(connection.handshake()) << aead;
        EXPECT_EQ(connection.version(), "TLSv1.2");
        EXPECT_EQ(connection.cipher(), aead);
        ASSERT_TRUE(connection.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        EXPECT_TRUE(connection.readReply(std::chrono::seconds(10)).starts_with("HTTP/1.1 200 OK\r\n")) << aead;
    }
    // A client that puts CBC, ChaCha20 or AES-256 first still gets the server's first choice.
    for (const char *order : {"ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES256-GCM-SHA384:"
                              "ECDHE-ECDSA-AES128-GCM-SHA256",
                              "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES128-GCM-SHA256"}) {
        RawTlsConnection connection(service.port(), Tls12Offering(order));
        ASSERT_TRUE(connection.handshake()) << order;
        EXPECT_EQ(connection.cipher(), "ECDHE-ECDSA-AES128-GCM-SHA256") << order;
    }
    // Between the two left, AES-256-GCM comes before ChaCha20-Poly1305.
    RawTlsConnection second(service.port(), Tls12Offering("ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES256-GCM-SHA384"));
    ASSERT_TRUE(second.handshake());
    EXPECT_EQ(second.cipher(), "ECDHE-ECDSA-AES256-GCM-SHA384");
}

TEST_F(ServiceTest, Tls13AndItsSuitesAreAsBefore)
{
    RawTlsConnection plain(service.port());
    ASSERT_TRUE(plain.handshake());
    EXPECT_EQ(plain.version(), "TLSv1.3");
    for (const char *suite : {"TLS_AES_128_GCM_SHA256", "TLS_AES_256_GCM_SHA384", "TLS_CHACHA20_POLY1305_SHA256"}) {
        RawTlsConnection connection(service.port(), [suite](SSL_CTX *context) {
            SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION);
            SSL_CTX_set_ciphersuites(context, suite);
        });
        ASSERT_TRUE(connection.handshake()) << suite;
        EXPECT_EQ(connection.cipher(), suite);
    }
    // Nothing older than 1.2.
    RawTlsConnection old(service.port(), [](SSL_CTX *context) {
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_1_VERSION);
        SSL_CTX_set_cipher_list(context, "ALL:@SECLEVEL=0");
    });
    EXPECT_FALSE(old.handshake());
}
