// A crowd of idle clients against a quorvel-service: CONNECTIONS TLS connections from ADDRESSES
// loopback source addresses (127.2.x.y from the FIRST_ADDRESS-th on, a few dozen each, within
// the per-address limit), each making its TLS handshake (with --request 1 one request too) and
// then saying nothing more; and a new client (from 127.3.0.1) that asks for a keep-alive
// PROBES times and says how long it waited for each answer. One process holds as many
// connections as its descriptors allow: run-idle-bench.sh starts several, then the probes.
// Bounded: the opening stops after 120 s, a probe after 30 s, holding after HOLD seconds (or
// at SIGTERM), and each prints what the service did with its connections.
//
// A connection whose handshake has not finished 5 s after it was opened counts as stalled (the
// service did not take it up) and is held open all the same. Nothing is opened again.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto HandshakeStall = std::chrono::seconds(5);
constexpr auto ProbeTimeout = std::chrono::seconds(30);
constexpr std::size_t InFlight = 256; // handshakes under way at once

const std::string KeepAlive = "POST /game/check.server.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 34\r\n\r\n"
                              "message=Keep+Me+Loged%21&loginid=0";
const std::string PageRequest = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Options {
    int port = 0;
    std::string ca;
    std::size_t connections = 0;
    std::size_t addresses = 336;
    std::size_t firstAddress = 0;
    bool request = false;
    int probes = 0;
    int hold = 0;
};

constexpr auto OpeningTime = std::chrono::seconds(120);

volatile std::sig_atomic_t Stopped = 0; // SIGTERM ends the holding early, with the summary

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

sockaddr_in Address(const std::string &text, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, text.c_str(), &address.sin_addr);
    return address;
}

// The i-th source address: 127.2.0.1, 127.2.0.2, ... 127.2.0.250, 127.2.1.1, ...
std::string SourceAddress(std::size_t i)
{
    return "127.2." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
}

int OpenSocket(const sockaddr_in &source, const sockaddr_in &server, bool blocking)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on); // the port is picked at connect
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0
        || (::connect(fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

SSL *NewSession(SSL_CTX *context, int fd)
{
    SSL *tls = SSL_new(context);
    SSL_set_fd(tls, fd);
    SSL_set_connect_state(tls);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls), "127.0.0.1");
    return tls;
}

// Whether `reply` holds a whole HTTP reply (the service always sends Content-Length).
bool WholeReply(const std::string &reply)
{
    const auto end = reply.find("\r\n\r\n");
    const auto field = reply.find("Content-Length: ");
    if (end == std::string::npos || field == std::string::npos || field > end)
        return false;
    return reply.size() >= end + 4 + std::stoul(reply.substr(field + 16));
}

struct Connection {
    enum class State { Handshaking, Writing, Reading, Idle, Stalled, Closed } state = State::Handshaking;
    int fd = -1;
    SSL *tls = nullptr;
    Clock::time_point opened;
    std::size_t written = 0;
    std::string reply;
};

class Crowd {
public:
    Crowd(const Options &options, SSL_CTX *context)
        : options_(options), context_(context), server_(Address("127.0.0.1", options.port)),
          epoll_(::epoll_create1(EPOLL_CLOEXEC))
    {
        connections_.resize(options.connections);
    }
    ~Crowd()
    {
        for (Connection &connection : connections_)
            release(connection, false);
        ::close(epoll_);
    }

    // Opens every connection (at most InFlight handshakes at once) or until `until`.
    void open(Clock::time_point until)
    {
        while (!Stopped && Clock::now() < until && (next_ < connections_.size() || busy_ > 0)) {
            while (next_ < connections_.size() && busy_ < InFlight)
                start(next_++);
            step(10);
            stallSlowOnes();
        }
    }

    // Takes in what the service did meanwhile (connections it ended) for `time`.
    void watch(std::chrono::milliseconds time)
    {
        const auto until = Clock::now() + time;
        do
            step(int(std::clamp<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count(), 0, 100)));
        while (!Stopped && Clock::now() < until);
    }

    std::size_t count(Connection::State state) const
    {
        return std::size_t(std::count_if(connections_.begin(), connections_.end(),
                                         [state](const Connection &c) { return c.state == state; }));
    }
    std::size_t failedToOpen() const { return failedToOpen_; }

private:
    void start(std::size_t index)
    {
        Connection &connection = connections_[index];
        connection.opened = Clock::now();
        connection.fd = OpenSocket(Address(SourceAddress(options_.firstAddress + index % options_.addresses), 0), server_, false);
        if (connection.fd < 0) {
            ++failedToOpen_;
            connection.state = Connection::State::Closed;
            return;
        }
        connection.tls = NewSession(context_, connection.fd);
        epoll_event event{EPOLLOUT, {.u64 = index}};
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection.fd, &event);
        ++busy_;
    }

    void step(int milliseconds)
    {
        epoll_event events[512];
        const int ready = ::epoll_wait(epoll_, events, 512, milliseconds);
        for (int i = 0; i < ready; ++i)
            advance(connections_[events[i].data.u64], events[i].data.u64);
    }

    void interest(Connection &connection, std::size_t index, std::uint32_t what)
    {
        epoll_event event{what, {.u64 = index}};
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
    }

    // OpenSSL asked to wait: for reading or writing.
    bool waits(Connection &connection, std::size_t index, int result)
    {
        const int reason = SSL_get_error(connection.tls, result);
        if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
            interest(connection, index, reason == SSL_ERROR_WANT_READ ? EPOLLIN : EPOLLOUT);
            return true;
        }
        ERR_clear_error();
        return false;
    }

    void advance(Connection &connection, std::size_t index)
    {
        using State = Connection::State;
        if (connection.state == State::Idle || connection.state == State::Stalled) {
            char dropped[4096];
            ssize_t got;
            while ((got = ::recv(connection.fd, dropped, sizeof dropped, 0)) > 0) {
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                release(connection, true);
            return;
        }
        if (connection.state == State::Handshaking) {
            const int result = SSL_connect(connection.tls);
            if (result != 1)
                return waits(connection, index, result) ? void() : release(connection, true);
            connection.state = options_.request ? State::Writing : State::Idle;
        }
        if (connection.state == State::Writing) {
            while (connection.written < PageRequest.size()) {
                std::size_t done = 0;
                const int result = SSL_write_ex(connection.tls, PageRequest.data() + connection.written,
                                                PageRequest.size() - connection.written, &done);
                if (result != 1)
                    return waits(connection, index, result) ? void() : release(connection, true);
                connection.written += done;
            }
            connection.state = State::Reading;
        }
        if (connection.state == State::Reading) {
            char bytes[16 * 1024];
            while (!WholeReply(connection.reply)) {
                std::size_t got = 0;
                const int result = SSL_read_ex(connection.tls, bytes, sizeof bytes, &got);
                if (result != 1)
                    return waits(connection, index, result) ? void() : release(connection, true);
                connection.reply.append(bytes, got);
            }
            connection.reply = std::string();
            connection.state = State::Idle;
        }
        // Idle from here on: the client's TLS state is no longer needed (what comes is dropped).
        SSL_free(connection.tls);
        connection.tls = nullptr;
        --busy_;
        interest(connection, index, EPOLLIN | EPOLLRDHUP);
    }

    void stallSlowOnes()
    {
        const auto now = Clock::now();
        if (now - lastStallCheck_ < std::chrono::milliseconds(100))
            return;
        lastStallCheck_ = now;
        for (std::size_t index = 0; index < next_; ++index) {
            Connection &connection = connections_[index];
            const bool underWay = connection.state == Connection::State::Handshaking
                                  || connection.state == Connection::State::Writing
                                  || connection.state == Connection::State::Reading;
            if (underWay && now - connection.opened > HandshakeStall) {
                SSL_free(connection.tls);
                connection.tls = nullptr;
                connection.state = Connection::State::Stalled;
                --busy_;
                interest(connection, index, EPOLLIN | EPOLLRDHUP);
            }
        }
    }

    // Ends a connection; `byService` when the service ended it.
    void release(Connection &connection, bool byService)
    {
        if (connection.fd < 0)
            return;
        const bool underWay = connection.state == Connection::State::Handshaking
                              || connection.state == Connection::State::Writing
                              || connection.state == Connection::State::Reading;
        if (underWay)
            --busy_;
        SSL_free(connection.tls);
        connection.tls = nullptr;
        ::close(connection.fd);
        connection.fd = -1;
        if (byService)
            connection.state = Connection::State::Closed;
    }

    const Options &options_;
    SSL_CTX *context_;
    sockaddr_in server_;
    int epoll_;
    std::vector<Connection> connections_;
    std::size_t next_ = 0;
    std::size_t busy_ = 0;
    std::size_t failedToOpen_ = 0;
    Clock::time_point lastStallCheck_;
};

// A new client: connection, TLS handshake, one keep-alive and its whole answer. The seconds it
// took, or a negative number when it failed or took longer than ProbeTimeout.
double Probe(const Options &options, SSL_CTX *context)
{
    const auto start = Clock::now();
    const int fd = OpenSocket(Address("127.3.0.1", 0), Address("127.0.0.1", options.port), true);
    if (fd < 0)
        return -1;
    const timeval timeout{std::chrono::duration_cast<std::chrono::seconds>(ProbeTimeout).count(), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::unique_ptr<SSL, decltype(&SSL_free)> tls(NewSession(context, fd), SSL_free);
    double seconds = -1;
    std::string reply;
    if (SSL_connect(tls.get()) == 1 && SSL_write(tls.get(), KeepAlive.data(), int(KeepAlive.size())) > 0) {
        char bytes[4096];
        int got;
        while (!WholeReply(reply) && (got = SSL_read(tls.get(), bytes, sizeof bytes)) > 0)
            reply.append(bytes, std::size_t(got));
        if (WholeReply(reply) && reply.find("\r\n\r\nON!|") != std::string::npos)
            seconds = SecondsSince(start);
    }
    ERR_clear_error();
    ::close(fd);
    return seconds;
}

bool ParseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--port")
            options.port = std::stoi(value);
        else if (name == "--ca")
            options.ca = value;
        else if (name == "--connections")
            options.connections = std::stoul(value);
        else if (name == "--addresses")
            options.addresses = std::max<std::size_t>(1, std::stoul(value));
        else if (name == "--first-address")
            options.firstAddress = std::stoul(value);
        else if (name == "--hold")
            options.hold = std::stoi(value);
        else if (name == "--request")
            options.request = value == "1";
        else if (name == "--probes")
            options.probes = std::stoi(value);
        else
            return false;
    }
    return options.port > 0 && !options.ca.empty() && argc % 2 == 1 && options.hold >= 0 && options.hold <= 3600;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: quorvel-service-idle-clients --port PORT --ca FILE [--connections N] [--addresses N]\n"
                     "       [--first-address N] [--request 0|1] [--probes N] [--hold SECONDS (at most 3600)]\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, [](int) { Stopped = 1; });
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < options.connections + 64) {
        std::cerr << "quorvel-service-idle-clients: " << limit.rlim_cur << " descriptors are too few for "
                  << options.connections << " connections\n";
        return 2;
    }
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (SSL_CTX_load_verify_locations(context.get(), options.ca.c_str(), nullptr) != 1) {
        std::cerr << "quorvel-service-idle-clients: cannot read " << options.ca << "\n";
        return 2;
    }
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // Each connection is made once: no session to resume.
    SSL_CTX_set_session_cache_mode(context.get(), SSL_SESS_CACHE_OFF);

    using State = Connection::State;
    const auto start = Clock::now();
    Crowd crowd(options, context.get());
    if (options.connections > 0) {
        crowd.open(start + OpeningTime);
        crowd.watch(std::chrono::milliseconds(200)); // closings that were on their way
        std::cout << "opened " << options.connections << " connections from " << options.addresses
                  << " addresses in " << SecondsSince(start) << " s" << (options.request ? " (one request each)" : "")
                  << ": " << crowd.count(State::Idle) << " idle after their handshake, " << crowd.count(State::Stalled)
                  << " stalled (no handshake within 5 s), " << crowd.count(State::Closed) << " ended by the service, "
                  << crowd.failedToOpen() << " not opened" << std::endl;
    }

    double slowest = 0, total = 0;
    int answered = 0;
    for (int i = 0; i < options.probes && !Stopped; ++i) {
        if (i > 0)
            crowd.watch(std::chrono::milliseconds(300));
        const double seconds = Probe(options, context.get());
        std::cout << "new client " << i + 1 << ": "
                  << (seconds < 0 ? std::string("no answer within 30 s") : std::to_string(seconds * 1000) + " ms")
                  << std::endl;
        if (seconds >= 0) {
            ++answered;
            total += seconds;
        }
        slowest = std::max(slowest, seconds < 0 ? 30.0 : seconds);
    }
    if (options.probes > 0)
        std::cout << "new clients: " << answered << " of " << options.probes << " answered, mean "
                  << (answered ? total / answered * 1000 : 0) << " ms, slowest " << slowest * 1000 << " ms" << std::endl;

    if (options.connections > 0) {
        crowd.watch(std::chrono::duration_cast<std::chrono::milliseconds>(start + std::chrono::seconds(options.hold)
                                                                          - Clock::now()));
        std::cout << "after " << SecondsSince(start) << " s: " << crowd.count(State::Idle) + crowd.count(State::Stalled)
                  << " connections still open, " << crowd.count(State::Closed) << " ended by the service" << std::endl;
    }
    return answered == options.probes ? 0 : 1;
}
