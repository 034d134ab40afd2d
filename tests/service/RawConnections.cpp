#include "RawConnections.h"

#include <openssl/err.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cctype>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return int(std::max<long long>(0, left));
}

// Waits until the socket is ready for what OpenSSL asked (`reason`); false at the deadline.
bool WaitFor(int fd, int reason, Clock::time_point until)
{
    pollfd watch{fd, short(reason == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    return ::poll(&watch, 1, MillisecondsUntil(until)) > 0;
}

// The Content-Length of a reply's header block (0 when it has none).
std::size_t ContentLengthOf(std::string_view header)
{
    std::string lower(header);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    auto digits = std::string_view(lower).substr(at + 17);
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    std::size_t length = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), length);
    return length;
}

} // namespace

RawConnection::RawConnection(int port, const char *source)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(std::uint16_t(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0
                 && ::connect(fd_, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0;
}

RawConnection::~RawConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawConnection::endedWithin(std::chrono::milliseconds time)
{
    const auto until = Clock::now() + time;
    while (Clock::now() < until) {
        pollfd watch{fd_, POLLIN, 0};
        if (::poll(&watch, 1, std::max(1, MillisecondsUntil(until))) <= 0)
            continue;
        char bytes[4096];
        const ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
    return false;
}

RawTlsConnection::RawTlsConnection(int port, const Configure &configure, const char *source)
    : tcp_(port, source), context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free), tls_(nullptr, SSL_free)
{
    SSL_CTX_set_verify(context_.get(), SSL_VERIFY_NONE, nullptr);
    if (configure)
        configure(context_.get());
    tls_.reset(SSL_new(context_.get()));
    SSL_set_fd(tls_.get(), tcp_.fd());
    ::fcntl(tcp_.fd(), F_SETFL, ::fcntl(tcp_.fd(), F_GETFL) | O_NONBLOCK);
}

bool RawTlsConnection::handshake()
{
    if (!tcp_.connected())
        return false;
    const auto until = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        ERR_clear_error(); // SSL_get_error reads this thread's queue, which earlier failures fill
        const int result = SSL_connect(tls_.get());
        if (result == 1)
            return true;
        const int reason = SSL_get_error(tls_.get(), result);
        if ((reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) || !WaitFor(tcp_.fd(), reason, until))
            return false;
    }
}

std::string RawTlsConnection::cipher() const
{
    return SSL_get_cipher_name(tls_.get());
}

std::string RawTlsConnection::version() const
{
    return SSL_get_version(tls_.get());
}

bool RawTlsConnection::send(std::string_view bytes)
{
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!bytes.empty()) {
        std::size_t written = 0;
        ERR_clear_error();
        if (SSL_write_ex(tls_.get(), bytes.data(), bytes.size(), &written) == 1) {
            bytes.remove_prefix(written);
            continue;
        }
        const int reason = SSL_get_error(tls_.get(), 0);
        if ((reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) || !WaitFor(tcp_.fd(), reason, until))
            return false;
    }
    return true;
}

bool RawTlsConnection::readSome(Clock::time_point until)
{
    char bytes[16 * 1024];
    std::size_t got = 0;
    ERR_clear_error();
    while (SSL_read_ex(tls_.get(), bytes, sizeof bytes, &got) != 1) {
        const int reason = SSL_get_error(tls_.get(), 0);
        if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE)
            return false; // close_notify, end of stream or reset
        if (!WaitFor(tcp_.fd(), reason, until))
            return true; // nothing more within the time; still open
        ERR_clear_error();
    }
    received_.append(bytes, got);
    return true;
}

std::string RawTlsConnection::readReply(std::chrono::milliseconds time)
{
    const auto until = Clock::now() + time;
    for (;;) {
        const auto headerEnd = received_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            const std::size_t length = headerEnd + 4 + ContentLengthOf(received_.substr(0, headerEnd + 2));
            if (received_.size() >= length) {
                std::string reply = received_.substr(0, length);
                received_.erase(0, length);
                return reply;
            }
        }
        if (Clock::now() >= until || !readSome(until))
            return {};
    }
}

bool RawTlsConnection::endedWithin(std::chrono::milliseconds time)
{
    const auto until = Clock::now() + time;
    while (Clock::now() < until) {
        if (!readSome(until))
            return true;
        received_.clear();
    }
    return false;
}
