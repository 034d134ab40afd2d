// Simulates launchers against a running quorvel-service: each logs in, then sends a keep-alive
// every 3 s and a chat request every 500 ms (a poll, now and then a message to Global), each
// kind over its own kept-alive TLS connection, like the launcher's two form clients.
// Prints request counts, failures and latency percentiles of the measured window; with --marks,
// of each period between them as well (the faults a deployment bench causes at those seconds),
// with the time until every launcher that failed in a period was served again. With
// --chat-ledger, the chat messages are numbered and every launcher's reads are checked against
// what was sent (ChatLedger): lines lost or read twice.
//
// The launchers run on one event loop and thread (--threads N spreads them over N): the load
// shares the machine's cores with the service it measures, and every thread of its own that
// wants a core at the same time as the service's threads makes both wait for each other. Its
// connections are lean for the same reason (see `Connection`): 5,000 launchers keep one thread
// busy for about two thirds of a core.
#include "ChatLedger.h"

#include "chat/NumberedChatLines.h"

#include "service/TlsSocket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <openssl/x509v3.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The launcher's time-out for a connection, and again for a reply.
constexpr auto LauncherTimeout = 3s;
// Logins queue behind the service's Argon2id checks for as long as it takes; they are not part
// of the measurement. A retry would leave the first attempt's session open on the service.
constexpr auto LoginTimeout = 900s;
// Logins under way at once: the rest wait their turn here rather than in the service's queue.
constexpr int LoginsAtOnce = 64;
constexpr auto KeepAlivePeriod = 3000ms;
constexpr auto ChatPeriod = 500ms;
// From the last login to the start of the measured window.
constexpr auto SettleTime = 15s;
// With --chat-ledger, polls go on this long after the window (and its last messages) ended, so
// that every launcher reads the lines sent in it.
constexpr auto LedgerDrainTime = 5s;

struct Options {
    // One port per service instance; launcher i uses the (i mod n)-th.
    std::vector<int> ports;
    std::string caFile;
    std::string accountsFile; // lines "email password"
    int launchers = 300;
    int seconds = 60;
    int threads = 1;
    int messagePeriodSeconds = 30; // each launcher's message to Global
    std::vector<int> marks;        // seconds into the window where a new period starts
    bool chatLedger = false;
};

struct Account {
    std::string email, password;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string FormBody(const Fields &fields)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string body;
    for (const auto &[name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += name;
        body += '=';
        for (const unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                body += char(c);
            } else {
                body += '%';
                body += Hex[c >> 4];
                body += Hex[c & 15];
            }
        }
    }
    return body;
}

// A request as it goes on the wire. A launcher sends the same keep-alive and the same poll again
// and again, so each is serialized once.
using Request = std::string;

Request FormRequest(const tcp::endpoint &server, const std::string &target, const Fields &fields)
{
    http::request<http::string_body> request{http::verb::post, target, 11};
    request.set(http::field::host, server.address().to_string() + ":" + std::to_string(server.port()));
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = FormBody(fields);
    request.prepare_payload();
    std::ostringstream text;
    text << request;
    return text.str();
}

// Each launcher comes from a loopback address of its own block (127.0.0.2, 127.0.0.3, ...), as
// launchers on the Internet would, so that the service's per-address limit tells them apart.
net::ip::address SourceAddressOf(int launcher)
{
    return net::ip::make_address_v4("127.0." + std::to_string(launcher / 250) + "." + std::to_string(2 + launcher % 250));
}

struct Reply {
    std::string failure; // empty when the service answered 200
    std::string body;
};

// One kept-alive TLS connection of a launcher; after a failure the next request opens a new one,
// as the launcher's HTTP client does. The load holds two per launcher, ten thousand at 5,000,
// on the cores it shares with the service it measures: like the service, it lets OpenSSL read
// and write the socket itself (`service::TlsSocket`), and a request's time-out is kept by its
// loop's sweep (see `cutOffIfLate`) rather than by a timer armed and cancelled with every
// request.
class Connection {
public:
    Connection(net::io_context &io, ssl::context &tls, tcp::endpoint server, net::ip::address source,
               Clock::duration timeout)
        : io_(io), tls_(tls), server_(server), source_(source), timeout_(timeout)
    {
    }

    // `request` stays as it is until `done`.
    void post(const Request &request, std::function<void(Reply)> done)
    {
        done_ = std::move(done);
        request_ = &request;
        deadline_ = Clock::now() + timeout_;
        timedOut_ = false;
        if (usable_)
            return send();
        open();
    }

    // Ends the request under way when its time is up: closing the socket makes its pending
    // operation fail, and the next request opens a new connection.
    void cutOffIfLate(Clock::time_point now)
    {
        if (now < deadline_ || !stream_)
            return;
        deadline_ = Clock::time_point::max();
        timedOut_ = true;
        stream_->close();
    }

private:
    // The connection of a failed request is replaced here, never inside one of its own handlers.
    void open()
    {
        stream_.reset();
        buffer_.clear();
        service::TlsSocket::Socket socket(io_);
        beast::error_code error;
        socket.open(tcp::v4(), error);
        if (!error)
            socket.bind(tcp::endpoint(source_, 0), error);
        if (!error)
            socket.set_option(tcp::no_delay(true), error);
        if (error)
            return fail("connect", error);
        stream_.emplace(std::move(socket), tls_.native_handle(), service::TlsSocket::Side::Client);
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(stream_->native_handle()), server_.address().to_string().c_str());
        stream_->socket().async_connect(server_, [this](beast::error_code error) {
            if (error)
                return fail("connect", error);
            stream_->async_handshake([this](beast::error_code error) {
                if (error)
                    return fail("TLS handshake", error);
                usable_ = true;
                send();
            });
        });
    }

    // The request goes out at once (the socket has room for it) and its reply is handled the
    // moment it can be read: no completion of the load's own queues behind the thousands of
    // others on the loop, to be measured as the service's latency.
    void send()
    {
        beast::error_code error;
        const std::size_t written = stream_->write_some(net::buffer(*request_), error);
        if (error == net::error::would_block)
            return net::async_write(*stream_, net::buffer(*request_), [this](beast::error_code error, std::size_t) {
                if (error)
                    return fail("request", error);
                awaitReply();
            });
        if (error || written != request_->size())
            return fail("request", error ? error : net::error::message_size);
        awaitReply();
    }

    void awaitReply()
    {
        reply_.emplace();
        reply_->eager(true);
        waitToRead();
    }

    void waitToRead()
    {
        stream_->async_wait_readable([this](beast::error_code error) {
            if (error)
                return fail("reply", error);
            readReply();
        });
    }

    void readReply()
    {
        for (;;) {
            beast::error_code error;
            const std::size_t got = stream_->read_some(buffer_.prepare(ReadSize), error);
            if (error == net::error::would_block)
                return waitToRead();
            if (error)
                return fail("reply", error);
            buffer_.commit(got);
            buffer_.consume(reply_->put(buffer_.data(), error));
            if (error == http::error::need_more)
                continue;
            if (error)
                return fail("reply", error);
            if (reply_->is_done())
                return answered();
        }
    }

    void answered()
    {
        auto response = reply_->release();
        reply_.reset();
        Reply reply;
        if (response.result_int() != 200)
            reply.failure = "status " + std::to_string(response.result_int());
        reply.body = std::move(response.body());
        usable_ = response.keep_alive();
        finish(std::move(reply));
    }

    void fail(const char *stage, beast::error_code error)
    {
        usable_ = false;
        finish({std::string(stage) + ": " + (timedOut_ ? "time-out" : error.message()), {}});
    }

    void finish(Reply reply)
    {
        deadline_ = Clock::time_point::max();
        auto done = std::move(done_);
        done(std::move(reply));
    }

    net::io_context &io_;
    ssl::context &tls_;
    tcp::endpoint server_;
    net::ip::address source_;
    Clock::duration timeout_;
    std::optional<service::TlsSocket> stream_;
    bool usable_ = false; // connected, and kept alive by the last reply
    Clock::time_point deadline_ = Clock::time_point::max(); // of the request under way
    bool timedOut_ = false;
    beast::flat_buffer buffer_;
    const Request *request_ = nullptr;
    std::optional<http::response_parser<http::string_body>> reply_;
    std::function<void(Reply)> done_;

    static constexpr std::size_t ReadSize = 16 * 1024;
};

class Launcher;

// What one period of the measured window recorded on one loop.
struct Results {
    std::vector<double> latencyMs;
    std::map<std::string, long> failureKinds;
    long failures = 0;
    // From the period's start until the last launcher whose requests began failing in it had a
    // request answered again.
    Clock::duration servedAgainAfter{};
};

// One event loop, run by a thread of its own, and what its launchers recorded in each period.
struct Loop {
    net::io_context io{1};
    std::vector<Results> periods;
    std::vector<Launcher *> launchers;
    net::steady_timer sweep{io};
};

// What every launcher shares: the loops, the measured window and the results. The logins and
// the window are run from the first loop.
class Load {
public:
    Load(const Options &options, std::vector<Account> accounts)
        : options_(options), accounts_(std::move(accounts)), tls_(ssl::context::tls_client)
    {
        tls_.load_verify_file(options.caFile);
        tls_.set_verify_mode(ssl::verify_peer);
        for (int i = 0; i < std::max(1, options.threads); ++i) {
            loops_.push_back(std::make_unique<Loop>());
            loops_.back()->periods.resize(options.marks.size() + 1);
        }
        if (options.chatLedger)
            ledger_.emplace(options.launchers);
    }

    ssl::context &tls() { return tls_; }
    const Options &options() const { return options_; }
    bool stopped() const { return stopped_; }
    // No messages once the window is over: what is read after it is what was sent in it.
    bool messagesStopped() const { return messagesStopped_; }
    ChatLedger *ledger() { return ledger_ ? &*ledger_ : nullptr; }
    // Lines the service sent again (its reply before was lost, or came late) that the launchers
    // dropped as shown already.
    void countRepeated(long lines) { repeatedLines_.fetch_add(lines, std::memory_order_relaxed); }
    bool inWindow(Clock::time_point begin) const
    {
        const auto start = windowStart_.load(std::memory_order_acquire);
        const Clock::time_point windowStart(start);
        return start != Clock::duration::zero() && begin >= windowStart
               && begin < windowStart + std::chrono::seconds(options_.seconds);
    }

    tcp::endpoint serverFor(int launcher) const
    {
        return {net::ip::make_address_v4("127.0.0.1"),
                static_cast<unsigned short>(options_.ports[std::size_t(launcher) % options_.ports.size()])};
    }

    // A request of a launcher on `loop` that began at `begin` ended now, with `failure` when it
    // failed. `failingSince` is the launcher's: the period its current run of failures began
    // in, or -1. Runs on that loop's thread.
    void record(Loop &loop, Clock::time_point begin, const std::string &failure, int &failingSince)
    {
        if (!inWindow(begin))
            return;
        const auto now = Clock::now();
        const Clock::duration sinceStart = begin - Clock::time_point(windowStart_.load(std::memory_order_acquire));
        const std::size_t period = std::size_t(
            std::upper_bound(options_.marks.begin(), options_.marks.end(), sinceStart / 1s) - options_.marks.begin());
        Results &results = loop.periods[period];
        results.latencyMs.push_back(std::chrono::duration<double, std::milli>(now - begin).count());
        if (!failure.empty()) {
            ++results.failures;
            ++results.failureKinds[failure];
            if (failingSince < 0)
                failingSince = int(period);
        } else if (failingSince >= 0) {
            Results &failed = loop.periods[std::size_t(failingSince)];
            const auto periodStart = Clock::time_point(windowStart_.load(std::memory_order_acquire))
                                     + std::chrono::seconds(failingSince == 0 ? 0 : options_.marks[std::size_t(failingSince) - 1]);
            failed.servedAgainAfter = std::max(failed.servedAgainAfter, now - periodStart);
            failingSince = -1;
        }
    }

    int run();

private:
    net::io_context &control() { return loops_.front()->io; }
    void startLogins();
    void loggedIn(bool ok, const std::string &failure);
    void measure();
    void stopAll();
    int report() const;
    void reportPeriods() const;
    void reportLedger() const;

    const Options &options_;
    std::vector<Account> accounts_;
    ssl::context tls_;
    // Before the launchers: their connections and timers go before the loops they are on.
    std::vector<std::unique_ptr<Loop>> loops_;
    std::vector<std::unique_ptr<Launcher>> launchers_;
    int nextLogin_ = 0, loginsUnderWay_ = 0, loginsDone_ = 0;
    long loginFailures_ = 0;
    std::map<std::string, long> loginFailureKinds_;
    std::atomic<bool> stopped_ = false;
    std::atomic<bool> messagesStopped_ = false;
    std::optional<ChatLedger> ledger_;
    // The measured window's start since the clock's epoch; zero until it starts.
    std::atomic<Clock::duration> windowStart_ = Clock::duration::zero();
    std::optional<net::steady_timer> windowTimer_;
    std::atomic<long> repeatedLines_ = 0;
};

class Launcher {
public:
    Launcher(Load &load, Loop &loop, const Account &account, int index)
        : load_(load), loop_(loop), account_(account), index_(index), random_(unsigned(index)),
          status_(loop.io, load.tls(), load.serverFor(index), SourceAddressOf(index), LauncherTimeout),
          chat_(loop.io, load.tls(), load.serverFor(index), SourceAddressOf(index), LauncherTimeout),
          statusTimer_(loop.io), chatTimer_(loop.io)
    {
    }

    net::io_context &io() { return loop_.io; }
    // Whether a keep-alive was told that the session is gone ("LO|").
    bool sessionLost() const { return sessionLost_; }
    // Whether its requests were still failing when the load ended.
    bool stillFailing() const { return failingSince_ >= 0; }

    void cutOffLateRequests(Clock::time_point now)
    {
        status_.cutOffIfLate(now);
        chat_.cutOffIfLate(now);
        if (login_)
            login_->cutOffIfLate(now);
    }

    // Logs in over a connection of its own, so that the measured connections start fresh.
    // `done` gets whether it succeeded and, when not, why; on this launcher's loop.
    void logIn(std::function<void(bool, std::string)> done)
    {
        login_.emplace(loop_.io, load_.tls(), load_.serverFor(index_), SourceAddressOf(index_), LoginTimeout);
        loginRequest_ = FormRequest(
            load_.serverFor(index_), "/game/login.server.php",
            {{"message", "LogIn Request."}, {"email", account_.email}, {"password", account_.password}});
        login_->post(loginRequest_, [this, done = std::move(done)](Reply reply) {
                         net::post(loop_.io, [this] { login_.reset(); });
                         const bool ok = reply.failure.empty() && reply.body.starts_with("LogIn Granted!");
                         if (ok) {
                             const auto bar = reply.body.rfind('|');
                             userName_ = reply.body.substr(15, bar - 15);
                             loginId_ = reply.body.substr(bar + 1);
                             start();
                         }
                         done(ok, ok ? std::string() : reply.failure.empty() ? "reply " + reply.body : reply.failure);
                     });
    }

private:
    // The first keep-alive and chat poll come at a random point of their periods: logins may all
    // end within a second, but players log in at any time, so their steps fall anywhere in a
    // period. Keep-alives are the same request each time; chat requests say what was shown.
    void start()
    {
        keepAliveRequest_ = FormRequest(load_.serverFor(index_), "/game/check.server.php",
                                        {{"message", "Keep Me Loged!"},
                                         {"email", account_.email},
                                         {"loginid", loginId_},
                                         {"username", userName_}});
        const auto now = Clock::now();
        statusDue_ = now + std::chrono::milliseconds(random_() % KeepAlivePeriod.count());
        chatDue_ = now + std::chrono::milliseconds(random_() % ChatPeriod.count());
        messageDue_ = now + std::chrono::seconds(5 + random_() % unsigned(load_.options().messagePeriodSeconds));
        waitForKeepAlive();
        waitForChat();
    }

    // A period's next turn on the launcher's own grid: its engine steps every period and a step
    // that finds the last request still out sends nothing, so after a slow reply the next request
    // waits for the next step. (Sending at once instead would line up every slowed launcher on
    // the same instant.)
    static void advance(Clock::time_point &due, Clock::duration period)
    {
        const auto now = Clock::now();
        do
            due += period;
        while (due < now);
    }

    void waitForKeepAlive()
    {
        statusTimer_.expires_at(statusDue_);
        statusTimer_.async_wait([this](beast::error_code) {
            if (load_.stopped())
                return;
            const auto begin = Clock::now();
            status_.post(keepAliveRequest_, [this, begin](Reply reply) {
                if (reply.failure.empty() && !reply.body.starts_with("ON!|OK|"))
                    reply.failure = "unexpected reply " + reply.body.substr(0, 7);
                sessionLost_ = sessionLost_ || reply.body.starts_with("ON!|LO|");
                load_.record(loop_, begin, reply.failure.empty() ? "" : "keep-alive: " + reply.failure, failingSince_);
                advance(statusDue_, KeepAlivePeriod);
                waitForKeepAlive();
            });
        });
    }

    void waitForChat()
    {
        chatTimer_.expires_at(chatDue_);
        chatTimer_.async_wait([this](beast::error_code) {
            if (load_.stopped())
                return;
            const auto begin = Clock::now();
            ChatLedger *ledger = load_.ledger();
            const bool message = begin >= messageDue_ && !load_.messagesStopped()
                                 && (!ledger || linesSent_ < ChatLedger::MostLinesPerSender);
            if (message) {
                advance(messageDue_, std::chrono::seconds(load_.options().messagePeriodSeconds));
                chatRequest_ = chatRequest("Send!", ledger ? ChatLedger::Text(index_, linesSent_)
                                                           : "hello from launcher " + std::to_string(index_));
            } else {
                chatRequest_ = chatRequest("CheckChat", std::nullopt);
            }
            chat_.post(chatRequest_, [this, begin, message, ledger](Reply reply) {
                if (ledger && message) {
                    const bool acknowledged = reply.failure.empty()
                                              && reply.body.find(ChatLedger::Text(index_, linesSent_)) != std::string::npos;
                    using Outcome = ChatLedger::Outcome;
                    ledger->sent(index_, linesSent_++, acknowledged ? Outcome::Acknowledged : Outcome::Failed,
                                 load_.inWindow(begin));
                }
                // What the launcher shows: the lines it has not shown before.
                const std::string shown = reply.failure.empty() ? shown_.take(reply.body) : std::string();
                if (reply.failure.empty() && !reply.body.empty())
                    load_.countRepeated(long(SplitReplyLines(reply.body).size())
                                        - (shown.empty() ? 0 : 1 + std::count(shown.begin(), shown.end(), '\n')));
                if (ledger && reply.failure.empty())
                    ledger->read(index_, shown);
                else if (ledger)
                    ledger->replyFailed(index_);
                load_.record(loop_, begin, reply.failure.empty() ? "" : (message ? "chat send: " : "chat poll: ") + reply.failure,
                             failingSince_);
                advance(chatDue_, ChatPeriod);
                waitForChat();
            });
        });
    }

    Request chatRequest(const std::string &command, const std::optional<std::string> &text) const
    {
        Fields fields{{"username", userName_}, {"channel", "Global"}, {"loginid", loginId_}, {"command", command},
                      {std::string(ShownUpToField), std::to_string(shown_.lastShown())}};
        if (text)
            fields.emplace_back("chattext", *text);
        return FormRequest(load_.serverFor(index_), "/game/chat.php", fields);
    }

    Load &load_;
    Loop &loop_;
    Account account_;
    int index_;
    std::minstd_rand random_;
    std::optional<Connection> login_;
    Connection status_, chat_;
    net::steady_timer statusTimer_, chatTimer_;
    Request loginRequest_, keepAliveRequest_, chatRequest_;
    ShownChatLines shown_;
    Clock::time_point statusDue_, chatDue_, messageDue_;
    std::string userName_, loginId_;
    int linesSent_ = 0;
    int failingSince_ = -1; // see Load::record
    bool sessionLost_ = false;
};

// Ten times a second, the requests on the loop that are past their time-out are ended.
void SweepLateRequests(Loop &loop)
{
    loop.sweep.expires_after(100ms);
    loop.sweep.async_wait([&loop](beast::error_code error) {
        if (error)
            return;
        const auto now = Clock::now();
        for (Launcher *launcher : loop.launchers)
            launcher->cutOffLateRequests(now);
        SweepLateRequests(loop);
    });
}

int Load::run()
{
    for (int i = 0; i < options_.launchers; ++i) {
        Loop &loop = *loops_[std::size_t(i) % loops_.size()];
        launchers_.push_back(std::make_unique<Launcher>(*this, loop, accounts_[std::size_t(i) % accounts_.size()], i));
        loop.launchers.push_back(launchers_.back().get());
    }
    for (auto &loop : loops_)
        SweepLateRequests(*loop);
    windowTimer_.emplace(control());
    // The loops wait for their first launcher's login; they end when the window is over.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    for (auto &loop : loops_)
        keepRunning.push_back(net::make_work_guard(loop->io));
    net::post(control(), [this] { startLogins(); });
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i)
        threads.emplace_back([&io = loops_[i]->io] { io.run(); });
    control().run();
    for (std::thread &thread : threads)
        thread.join();
    return report();
}

void Load::startLogins()
{
    while (loginsUnderWay_ < LoginsAtOnce && nextLogin_ < options_.launchers) {
        ++loginsUnderWay_;
        Launcher &launcher = *launchers_[std::size_t(nextLogin_++)];
        net::post(launcher.io(), [this, &launcher] {
            launcher.logIn([this](bool ok, std::string failure) {
                net::post(control(), [this, ok, failure = std::move(failure)] { loggedIn(ok, failure); });
            });
        });
    }
}

void Load::loggedIn(bool ok, const std::string &failure)
{
    --loginsUnderWay_;
    ++loginsDone_;
    if (!ok) {
        ++loginFailures_;
        ++loginFailureKinds_[failure];
    }
    startLogins();
    if (loginsDone_ < options_.launchers)
        return;
    // Every launcher is in: let the last ones open their connections (a TLS handshake each, a
    // burst when thousands log in within seconds) and reach their steady rhythm, then measure.
    windowTimer_->expires_after(SettleTime);
    windowTimer_->async_wait([this](beast::error_code) { measure(); });
}

void Load::measure()
{
    const auto start = Clock::now();
    windowStart_.store(start.time_since_epoch(), std::memory_order_release);
    std::printf("%d launchers in on %zu threads; measuring for %d s\n", options_.launchers, loops_.size(),
                options_.seconds);
    std::fflush(stdout);
    windowTimer_->expires_at(start + std::chrono::seconds(options_.seconds));
    windowTimer_->async_wait([this](beast::error_code) {
        messagesStopped_ = true;
        windowTimer_->expires_after(ledger_ ? LedgerDrainTime : 0s);
        windowTimer_->async_wait([this](beast::error_code) { stopAll(); });
    });
}

void Load::stopAll()
{
    // No new requests; the ones under way end within their time-out.
    stopped_ = true;
    windowTimer_->expires_after(2 * LauncherTimeout + 1s);
    windowTimer_->async_wait([this](beast::error_code) {
        for (auto &loop : loops_)
            loop->io.stop();
    });
}

double Percentile(const std::vector<double> &sorted, double p)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, std::size_t(p / 100.0 * double(sorted.size())))];
}

// The results of one period (or, with no period given, of all) of every loop together.
Results Merged(const std::vector<std::unique_ptr<Loop>> &loops, std::optional<std::size_t> period)
{
    Results merged;
    for (const auto &loop : loops) {
        for (std::size_t p = 0; p < loop->periods.size(); ++p) {
            if (period && p != *period)
                continue;
            const Results &results = loop->periods[p];
            merged.latencyMs.insert(merged.latencyMs.end(), results.latencyMs.begin(), results.latencyMs.end());
            for (const auto &[kind, n] : results.failureKinds)
                merged.failureKinds[kind] += n;
            merged.failures += results.failures;
            merged.servedAgainAfter = std::max(merged.servedAgainAfter, results.servedAgainAfter);
        }
    }
    std::sort(merged.latencyMs.begin(), merged.latencyMs.end());
    return merged;
}

void Load::reportPeriods() const
{
    for (std::size_t period = 0; period <= options_.marks.size(); ++period) {
        const Results results = Merged(loops_, period);
        const int from = period == 0 ? 0 : options_.marks[period - 1];
        const int to = period == options_.marks.size() ? options_.seconds : options_.marks[period];
        const auto &all = results.latencyMs;
        std::printf("period %d-%d s: %zu requests, %ld failed; p50 %.2f  p99 %.2f  max %.2f ms", from, to, all.size(),
                    results.failures, Percentile(all, 50), Percentile(all, 99), all.empty() ? 0 : all.back());
        if (results.failures > 0)
            std::printf("; every launcher served again %.2f s after %d s",
                        std::chrono::duration<double>(results.servedAgainAfter).count(), from);
        std::printf("\n");
        for (const auto &[kind, n] : results.failureKinds)
            std::printf("  failed: %ld x %s\n", n, kind.c_str());
    }
}

void Load::reportLedger() const
{
    const ChatLedger::Summary ledger = ledger_->summary();
    std::printf("chat lines sent in the window: %ld acknowledged, %ld failed; acknowledged lines read %ld times of %ld "
                "(%ld missing, by %ld launchers, %ld of them after a chat reply of theirs failed); read twice: %ld; "
                "failed lines read by all %ld, by none %ld, by some %ld\n",
                ledger.acknowledged, ledger.failed, ledger.reads, ledger.expectedReads,
                ledger.expectedReads - ledger.reads, ledger.readersMissing, ledger.readersMissingAfterFailure,
                ledger.readTwice, ledger.failedReadByAll, ledger.failedReadByNone,
                ledger.failedReadBySome);
    std::printf("chat lines sent again by the service and dropped by the launchers as shown: %ld\n",
                repeatedLines_.load());
}

int Load::report() const
{
    const Results merged = Merged(loops_, std::nullopt);
    const std::vector<double> &all = merged.latencyMs;
    const long failures = merged.failures;
    const auto &failureKinds = merged.failureKinds;
    std::printf("launchers: %d (login failures: %ld)\nrequests: %zu in %d s (%.0f/s)\nfailed requests: %ld\n"
                "latency ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
                options_.launchers, loginFailures_, all.size(), options_.seconds,
                double(all.size()) / options_.seconds, failures, Percentile(all, 50), Percentile(all, 90),
                Percentile(all, 99), Percentile(all, 99.9), all.empty() ? 0 : all.back());
    for (const auto &[kind, n] : loginFailureKinds_)
        std::printf("  login failed: %ld x %s\n", n, kind.c_str());
    for (const auto &[kind, n] : failureKinds)
        std::printf("  failed: %ld x %s\n", n, kind.c_str());
    const long lost = std::count_if(launchers_.begin(), launchers_.end(), [](const auto &l) { return l->sessionLost(); });
    const long failing = std::count_if(launchers_.begin(), launchers_.end(), [](const auto &l) { return l->stillFailing(); });
    std::printf("sessions lost: %ld; launchers still failing at the end: %ld\n", lost, failing);
    if (!options_.marks.empty())
        reportPeriods();
    bool ledgerHolds = true;
    if (ledger_) {
        reportLedger();
        const ChatLedger::Summary ledger = ledger_->summary();
        ledgerHolds = ledger.reads == ledger.expectedReads && ledger.readTwice == 0 && ledger.failedReadBySome == 0;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("load generator: CPU %.1f s\n", double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                                                    + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    // With faults caused at the marks, failed requests are expected; what must hold is that no
    // session and no chat line was lost and every launcher was served again.
    const bool requestsHold = options_.marks.empty() ? failures == 0 : failing == 0;
    return requestsHold && loginFailures_ == 0 && lost == 0 && ledgerHolds ? 0 : 1;
}

bool ParseOptions(int argc, char **argv, Options &options)
{
    std::string item;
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
        else if (name == "--threads")
            options.threads = std::stoi(value);
        else if (name == "--message-period")
            options.messagePeriodSeconds = std::max(1, std::stoi(value));
        else if (name == "--chat-ledger")
            options.chatLedger = value == "on";
        else if (name == "--marks") {
            for (std::istringstream marks(value); std::getline(marks, item, ',');)
                options.marks.push_back(std::stoi(item));
        } else
            return false;
    }
    const bool marksRise = std::is_sorted(options.marks.begin(), options.marks.end())
                           && (options.marks.empty() || (options.marks.front() > 0 && options.marks.back() < options.seconds));
    return !options.ports.empty() && !options.caFile.empty() && !options.accountsFile.empty() && marksRise;
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN); // a connection the service closed is a failed request, not an exit
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: quorvel-service-bench --port PORT [--port PORT...] --ca CA_FILE --accounts FILE"
                     " [--launchers 300] [--seconds 60] [--threads 1] [--message-period 30] [--marks S,S...]"
                     " [--chat-ledger on]\n";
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
    try {
        Load load(options, std::move(accounts));
        return load.run();
    } catch (const std::exception &error) {
        std::cerr << "quorvel-service-bench: " << error.what() << "\n";
        return 2;
    }
}
