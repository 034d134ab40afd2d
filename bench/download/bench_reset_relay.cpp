// A TCP relay on 127.0.0.1 that resets the connection carrying the server's bytes past given
// fractions of a file's size (counted over all connections), as a network that fails mid-way,
// and can hold the server's bytes to a rate, as a link of that speed. Prints its port, then
// relays until killed; at each reset, and when a connection closes with the bytes relayed so
// far over all connections, it prints a line to stderr, and on SIGUSR1 the count so far.
// Usage: bench_reset_relay TARGET_PORT FILE_BYTES [--rate MIB_PER_S] [FRACTION...]
#include <arpa/inet.h>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long long> Relayed{0};
volatile std::sig_atomic_t CountAsked = 0;
std::mutex CutLock;
std::vector<long long> Cuts; // byte counts still to cut at, ascending
double BytesPerSecond = 0;   // per connection; 0 = as fast as it comes

// Holds a connection back until its `bytes` are due at the rate since it was opened.
void KeepToRate(std::chrono::steady_clock::time_point opened, long long bytes)
{
    if (BytesPerSecond <= 0)
        return;
    std::this_thread::sleep_until(opened + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(double(bytes) / BytesPerSecond)));
}

int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when this block takes the total past the next cut.
bool PassesCut(long long total)
{
    std::lock_guard guard(CutLock);
    if (Cuts.empty() || total < Cuts.front())
        return false;
    Cuts.erase(Cuts.begin());
    return true;
}

// The whole block, or false once the peer is gone. MSG_NOSIGNAL: a peer that was killed
// mid-transfer must end only its own connection, not the relay with a SIGPIPE (every later
// connection would then be refused, and a client retrying it would wait for ever).
bool SendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, std::size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void Reset(int fd)
{
    const linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

void Relay(int client, int targetPort)
{
    const int server = Connect(targetPort);
    if (server < 0) {
        ::close(client);
        return;
    }
    std::vector<char> buffer(256 * 1024);
    const auto opened = std::chrono::steady_clock::now();
    long long sent = 0;
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (::poll(fds, 2, -1) > 0) {
        if (fds[0].revents) {
            const ssize_t n = ::read(client, buffer.data(), buffer.size());
            if (n <= 0 || !SendAll(server, buffer.data(), n))
                break;
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(server, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            const long long total = Relayed += n;
            KeepToRate(opened, sent += n);
            if (PassesCut(total)) {
                std::fprintf(stderr, "reset after %lld bytes relayed\n", total);
                Reset(client);
                ::close(server);
                return;
            }
            if (!SendAll(client, buffer.data(), n))
                break;
        }
    }
    ::close(client);
    ::close(server);
    std::fprintf(stderr, "closed; %lld bytes relayed in all\n", Relayed.load());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_reset_relay TARGET_PORT FILE_BYTES [--rate MIB_PER_S] [FRACTION...]\n");
        return 2;
    }
    const int targetPort = std::atoi(argv[1]);
    const long long fileBytes = std::atoll(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc)
            BytesPerSecond = std::atof(argv[++i]) * 1048576.0;
        else
            Cuts.push_back(static_cast<long long>(std::atof(argv[i]) * double(fileBytes)));
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        std::perror("bench_reset_relay");
        return 1;
    }
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    // The count is printed by a thread of its own: a signal handler may only set a flag.
    std::signal(SIGUSR1, [](int) { CountAsked = 1; });
    std::signal(SIGPIPE, SIG_IGN); // besides MSG_NOSIGNAL: nothing a peer does ends the relay
    std::thread([] {
        for (;;) {
            if (CountAsked) {
                CountAsked = 0;
                std::fprintf(stderr, "count: %lld bytes relayed in all\n", Relayed.load());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            std::thread(Relay, client, targetPort).detach();
    }
}
