// Simulates launchers against a running quorvel-service: each logs in, then sends a keep-alive
// every 3 s and a chat request every 500 ms (a poll, now and then a message to Global), each
// kind over its own kept-alive TLS connection, like the launcher's two form clients.
// Prints request counts, failures and latency percentiles of the measured window.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    // One port per service instance; launcher i uses the (i mod n)-th.
    std::vector<int> ports;
    std::string caFile;
    std::string accountsFile; // lines "email password"
    int launchers = 300;
    int seconds = 60;
};

struct Account {
    std::string email, password;
};

struct Results {
    std::vector<double> latencyMs;
    std::map<std::string, long> failureKinds;
    long failures = 0;
    long loginFailures = 0;
};

// Each launcher comes from a loopback address of its own block (127.0.0.2, 127.0.0.3, ...), as
// launchers on the Internet would, so that the service's per-address limit tells them apart.
std::string SourceAddressOf(int launcher)
{
    return "127.0." + std::to_string(launcher / 250) + "." + std::to_string(2 + launcher % 250);
}

std::unique_ptr<httplib::SSLClient> Connect(const Options &options, int launcher)
{
    auto client = std::make_unique<httplib::SSLClient>(
        "127.0.0.1", options.ports[std::size_t(launcher) % options.ports.size()]);
    client->set_interface(SourceAddressOf(launcher));
    client->set_ca_cert_path(options.caFile.c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true); // as the launcher's HTTP client does
    client->set_connection_timeout(3);
    client->set_read_timeout(3); // the launcher's response time-out
    return client;
}

class Launcher {
public:
    Launcher(const Options &options, const Account &account, int index)
        : options_(options), account_(account), random_(unsigned(index)), index_(index),
          status_(Connect(options, index)), chat_(Connect(options, index))
    {
    }

    // Logins queue behind the service's Argon2id checks; they are not part of the measurement and
    // use a connection of their own, so that the measured connections start fresh.
    // Thousands of launchers logging in at once queue for their TLS handshakes and then for the
    // password checks (Argon2id on a small pool) for minutes: the login waits as long as it
    // takes. A retry would leave the first attempt's session open on the service, counted
    // against the limits.
    bool logIn()
    {
        const auto client = Connect(options_, index_);
        client->set_connection_timeout(900);
        client->set_read_timeout(900);
        const auto reply = client->Post("/game/login.server.php", httplib::Params{{"message", "LogIn Request."},
                                                                    {"email", account_.email},
                                                                    {"password", account_.password}});
        if (!reply || !reply->body.starts_with("LogIn Granted!"))
            return false;
        const auto bar = reply->body.rfind('|');
        userName_ = reply->body.substr(15, bar - 15);
        loginId_ = reply->body.substr(bar + 1);
        return true;
    }

    // Keep-alives and chat requests from login until `stop`; requests that begin inside the
    // measured window (set by main once every launcher is in) are recorded.
    void run(const std::atomic<bool> &stop, const std::atomic<Clock::rep> &windowStart,
             const std::atomic<Clock::rep> &windowEnd, Results &results)
    {
        const auto now = Clock::now();
        auto nextStatus = now; // the launcher's first keep-alive follows its login at once
        auto nextChat = now + std::chrono::milliseconds(random_() % 500);
        auto nextMessage = now + std::chrono::seconds(5 + random_() % 30);
        while (!stop) {
            const auto due = std::min(nextStatus, nextChat);
            std::this_thread::sleep_until(due);
            const Clock::rep begin = Clock::now().time_since_epoch().count();
            Results *record = begin >= windowStart && begin < windowEnd ? &results : nullptr;
            if (nextStatus <= nextChat) {
                measure(record, [&] { return keepAlive(); });
                nextStatus += 3000ms;
            } else {
                const bool message = Clock::now() >= nextMessage;
                measure(record, [&] { return chatRequest(message); });
                if (message)
                    nextMessage += 30s;
                nextChat += 500ms;
            }
        }
    }

private:
    template <typename Request> void measure(Results *record, Request request)
    {
        const auto begin = Clock::now();
        const std::string failure = request();
        if (!record)
            return;
        Results &results = *record;
        results.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (!failure.empty()) {
            ++results.failures;
            ++results.failureKinds[failure];
        }
    }

    // Each returns why the request failed, or nothing.
    static std::string Failure(const httplib::Result &reply, bool bodyOk)
    {
        if (!reply)
            return "transport: " + httplib::to_string(reply.error());
        if (reply->status != 200)
            return "status " + std::to_string(reply->status);
        return bodyOk ? std::string() : "unexpected reply";
    }

    std::string keepAlive()
    {
        const auto reply = status_->Post("/game/check.server.php", httplib::Params{{"message", "Keep Me Loged!"},
                                                                    {"email", account_.email},
                                                                    {"loginid", loginId_},
                                                                    {"username", userName_}});
        return Failure(reply, reply && reply->body.starts_with("ON!|OK|"));
    }

    std::string chatRequest(bool message)
    {
        httplib::Params fields{{"username", userName_}, {"channel", "Global"}, {"loginid", loginId_}};
        fields.emplace("command", message ? "Send!" : "CheckChat");
        if (message)
            fields.emplace("chattext", "hello from launcher " + std::to_string(index_));
        const auto reply = chat_->Post("/game/chat.php", fields);
        return Failure(reply, true);
    }

    const Options &options_;
    Account account_;
    std::minstd_rand random_;
    int index_;
    std::unique_ptr<httplib::SSLClient> status_, chat_;
    std::string userName_, loginId_;
};

double Percentile(const std::vector<double> &sorted, double p)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, std::size_t(p / 100.0 * double(sorted.size())))];
}

bool ParseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--port")
            options.ports.push_back(std::stoi(value));
        else if (name == "--ca")
            options.caFile = value;
        else if (name == "--accounts")
            options.accountsFile = value;
        else if (name == "--launchers")
            options.launchers = std::stoi(value);
        else if (name == "--seconds")
            options.seconds = std::stoi(value);
        else
            return false;
    }
    return !options.ports.empty() && !options.caFile.empty() && !options.accountsFile.empty();
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN); // a connection the service closed is a failed request, not an exit
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: quorvel-service-bench --port PORT [--port PORT...] --ca CA_FILE --accounts FILE"
                     " [--launchers 300] [--seconds 60]\n";
        return 2;
    }
    std::vector<Account> accounts;
    std::ifstream in(options.accountsFile);
    for (Account account; in >> account.email >> account.password;)
        accounts.push_back(account);
    if (accounts.empty()) {
        std::cerr << "quorvel-service-bench: no accounts in " << options.accountsFile << "\n";
        return 2;
    }

    const int count = options.launchers;
    std::vector<Results> results(std::size_t(count), Results{});
    std::atomic<int> loginsDone{0};
    std::atomic<bool> stop{false};
    std::atomic<Clock::rep> windowStart{std::numeric_limits<Clock::rep>::max()}, windowEnd{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            Launcher launcher(options, accounts[std::size_t(i) % accounts.size()], i);
            const bool ok = launcher.logIn();
            results[std::size_t(i)].loginFailures = ok ? 0 : 1;
            ++loginsDone;
            if (ok)
                launcher.run(stop, windowStart, windowEnd, results[std::size_t(i)]);
        });
    }
    while (loginsDone < count)
        std::this_thread::sleep_for(100ms);
    // Every launcher is in: let the last ones reach their steady rhythm, then measure.
    std::this_thread::sleep_for(3s);
    const auto start = Clock::now();
    windowEnd = (start + std::chrono::seconds(options.seconds)).time_since_epoch().count();
    windowStart = start.time_since_epoch().count();
    std::printf("%d launchers in; measuring for %d s\n", count, options.seconds);
    std::fflush(stdout);
    std::this_thread::sleep_until(start + std::chrono::seconds(options.seconds));
    stop = true;
    for (auto &thread : threads)
        thread.join();

    std::vector<double> all;
    long failures = 0, loginFailures = 0;
    std::map<std::string, long> failureKinds;
    for (const Results &r : results) {
        for (const auto &[kind, n] : r.failureKinds)
            failureKinds[kind] += n;
        all.insert(all.end(), r.latencyMs.begin(), r.latencyMs.end());
        failures += r.failures;
        loginFailures += r.loginFailures;
    }
    std::sort(all.begin(), all.end());
    std::printf("launchers: %d (login failures: %ld)\nrequests: %zu in %d s (%.0f/s)\nfailed requests: %ld\n"
                "latency ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
                count, loginFailures, all.size(), options.seconds, double(all.size()) / options.seconds, failures,
                Percentile(all, 50), Percentile(all, 90), Percentile(all, 99), Percentile(all, 99.9),
                all.empty() ? 0 : all.back());
    for (const auto &[kind, n] : failureKinds)
        std::printf("  failed: %ld x %s\n", n, kind.c_str());
    return failures == 0 && loginFailures == 0 ? 0 : 1;
}
