// Holds many connections to a quorvel-service that never finish a request: each sends the start
// of a TLS record announcing a large handshake message, then one more byte a second. Run beside
// the launcher load to see that trickling clients cost the launchers nothing. A connection the
// service ends is opened again a second later. Runs for SECONDS or until SIGTERM, then prints
// what the service did with them.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t Stopped = 0; // SIGTERM ends the run early, with the summary

struct Slot {
    int fd = -1;
    Clock::time_point next; // next byte, or next attempt to connect
    Clock::time_point opened;
};

int Open(const sockaddr_in &source, const sockaddr_in &server)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0
        || (::connect(fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    // A TLS handshake record of 16 KiB, of which only the header goes now.
    static const char recordStart[] = {0x16, 0x03, 0x01, 0x40, 0x00};
    if (::send(fd, recordStart, sizeof recordStart, MSG_NOSIGNAL) < 0 && errno != EAGAIN && errno != ENOTCONN) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: quorvel-service-slow-clients PORT SOURCE_ADDRESS CONNECTIONS SECONDS\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, [](int) { Stopped = 1; });
    const int port = std::stoi(argv[1]);
    const int count = std::stoi(argv[3]);
    const auto duration = std::chrono::seconds(std::stoi(argv[4]));
    sockaddr_in source{}, server{};
    source.sin_family = server.sin_family = AF_INET;
    if (::inet_pton(AF_INET, argv[2], &source.sin_addr) != 1) {
        std::cerr << "quorvel-service-slow-clients: " << argv[2] << " is not an IPv4 address\n";
        return 2;
    }
    server.sin_port = htons(std::uint16_t(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }

    std::vector<Slot> slots(static_cast<std::size_t>(count));
    long opened = 0, endedAtOnce = 0, endedLater = 0;
    double longestHeld = 0;
    const auto start = Clock::now();
    while (!Stopped && Clock::now() - start < duration) {
        const auto now = Clock::now();
        std::vector<pollfd> watch;
        std::vector<std::size_t> watched;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot &slot = slots[i];
            if (slot.fd < 0 && now >= slot.next) {
                slot.fd = Open(source, server);
                slot.opened = now;
                slot.next = now + std::chrono::seconds(1);
                opened += slot.fd >= 0;
            } else if (slot.fd >= 0 && now >= slot.next) {
                const char byte = 0;
                if (::send(slot.fd, &byte, 1, MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                    slot.next = now; // seen as ended below
                else
                    slot.next = now + std::chrono::seconds(1);
            }
            if (slot.fd >= 0) {
                watch.push_back({slot.fd, POLLIN, 0});
                watched.push_back(i);
            }
        }
        ::poll(watch.data(), watch.size(), 100);
        for (std::size_t k = 0; k < watch.size(); ++k) {
            if (!(watch[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Slot &slot = slots[watched[k]];
            char bytes[512];
            if (::recv(slot.fd, bytes, sizeof bytes, 0) > 0)
                continue; // a TLS alert before the end
            const double held = std::chrono::duration<double>(Clock::now() - slot.opened).count();
            (held < 1 ? endedAtOnce : endedLater) += 1;
            longestHeld = std::max(longestHeld, held);
            ::close(slot.fd);
            slot.fd = -1;
            slot.next = Clock::now() + std::chrono::seconds(1);
        }
    }
    std::cout << "slow clients from " << argv[2] << ": " << count << " slots, " << opened
              << " connections opened, " << endedAtOnce << " ended by the service at once (per-address limit), "
              << endedLater << " ended later (longest held " << longestHeld << " s)\n";
}
