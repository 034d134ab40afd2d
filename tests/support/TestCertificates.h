// A throw-away certificate authority and a server certificate it signed, made at test time
// for the loopback peers of the tests (valid for 127.0.0.1 and localhost, one day).
#pragma once

#include <QByteArray>

struct TestCertificates {
    QByteArray authorityPem;   // the CA certificate: what QUORVEL_CA_FILE names
    QByteArray serverPem;      // the server certificate, signed by the CA
    QByteArray serverKeyPem;   // the server's private key
};

// Throws std::runtime_error when OpenSSL fails.
TestCertificates MakeTestCertificates();
