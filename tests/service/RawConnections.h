// Connections to the service made by hand, for the tests that send what no ordinary client
// would: from a chosen loopback source address, with chosen TLS versions and suites, raw
// request bytes, or nothing at all for a long time.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A plain TCP connection to the service from a chosen loopback source address.
class RawConnection {
public:
    explicit RawConnection(int port, const char *source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return connected_; }
    // Whether the server ended the connection within the time (end of stream or reset). What
    // it sent meanwhile is read and dropped.
    bool endedWithin(std::chrono::milliseconds time);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// A TLS client connection over a RawConnection. The certificate is not checked (every other
// test checks it); `configure` sets the versions and suites the client offers.
class RawTlsConnection {
public:
    using Configure = std::function<void(SSL_CTX *)>;
    explicit RawTlsConnection(int port, const Configure &configure = {}, const char *source = "127.0.0.1");

    // False when the server refused the handshake (or the connection could not be made).
    bool handshake();
    std::string cipher() const; // the negotiated suite's OpenSSL name
    std::string version() const; // "TLSv1.2", "TLSv1.3"
    bool send(std::string_view bytes);
    // One HTTP reply (header block and Content-Length body), "" when none came within `time`.
    std::string readReply(std::chrono::milliseconds time);
    // Whether the server ended the connection (close_notify, end of stream or reset) within the
    // time; what came meanwhile is dropped.
    bool endedWithin(std::chrono::milliseconds time);
    RawConnection &tcp() { return tcp_; }

private:
    // Reads what is there within the time into `received_`; false once the connection ended.
    bool readSome(std::chrono::steady_clock::time_point until);

    RawConnection tcp_;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
    std::unique_ptr<SSL, decltype(&SSL_free)> tls_;
    std::string received_;
};
