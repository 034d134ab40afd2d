#include "service/HttpServer.h"

#include "service/PlainSocket.h"
#include "service/ServiceError.h"
#include "service/TlsSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <openssl/ssl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace service {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Timer = net::basic_waitable_timer<Clock, net::wait_traits<Clock>, net::io_context::executor_type>;
using TcpSocket = TlsSocket::Socket;
static_assert(std::is_same_v<TcpSocket, PlainSocket::Socket>);

constexpr std::size_t FileChunk = 256 * 1024;

// How many connections each client address holds open.
class AddressCounts {
public:
    explicit AddressCounts(std::size_t limit) : limit_(limit) {}
    bool take(const std::string &address)
    {
        std::lock_guard lock(mutex_);
        std::size_t &count = counts_[address];
        if (count >= limit_)
            return false;
        ++count;
        return true;
    }
    void give(const std::string &address)
    {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(address);
        if (found != counts_.end() && --found->second == 0)
            counts_.erase(found);
    }

private:
    std::size_t limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> counts_;
};

// The server's code is the same over TLS and plain: the stream a connection reads and writes
// (TlsSocket or PlainSocket) is its parameter.
template <class Stream>
class Connection;

// The connections of one event loop that wait for their client (for the TLS handshake or for
// the next request), the longest-waiting first. Only that loop's thread adds and removes
// connections, so the lock is never waited for, except when the service is full and the
// listener takes the longest-waiting connection of all loops to end it.
template <class Stream>
struct IdleConnections {
    std::mutex mutex;
    Connection<Stream> *first = nullptr;
    Connection<Stream> *last = nullptr;
};

template <class Stream>
struct Shared {
    HttpLimits limits;
    const HttpApplication &application;
    AddressCounts addresses;
    SSL_CTX *tls = nullptr; // TLS only
    std::size_t connectionCap = 0;
    std::atomic<std::size_t> openConnections{0};
    std::vector<std::unique_ptr<IdleConnections<Stream>>> idle{}; // one list per event loop
    net::thread_pool *slowPool = nullptr;
    net::thread_pool *waitingPool = nullptr;
};

// A new connection's stream, made in place (neither kind can be moved).
template <class Stream>
Stream OpenStream(TcpSocket &&socket, SSL_CTX *tls);
template <>
TlsSocket OpenStream<TlsSocket>(TcpSocket &&socket, SSL_CTX *tls)
{
    return TlsSocket(std::move(socket), tls);
}
template <>
PlainSocket OpenStream<PlainSocket>(TcpSocket &&socket, SSL_CTX *)
{
    return PlainSocket(std::move(socket));
}

// The pool's threads run below the network threads: a burst of logins must not starve the
// keep-alives of the players already in, whose sessions would otherwise time out. With spare
// processor time the checks still get all of it.
constexpr int SlowWorkNiceness = 10;

void LowerThisThreadsPriority()
{
    thread_local const bool lowered = ::setpriority(PRIO_PROCESS, id_t(::gettid()), SlowWorkNiceness) == 0;
    (void)lowered;
}

HttpReply ErrorReply(int status)
{
    HttpReply reply;
    reply.status = status;
    reply.setText("Error!");
    return reply;
}

// Runs the application; failures become 500, and error statuses without a body get "Error!".
HttpReply Answer(const HttpApplication &application, const HttpRequest &request)
{
    HttpReply reply;
    try {
        application.handle(request, reply);
    } catch (const std::exception &) {
        return ErrorReply(500);
    }
    if (reply.status >= 400 && reply.body.empty() && !reply.file)
        reply.setText("Error!");
    return reply;
}

HttpRequest ToRequest(http::request<http::string_body> &&message, const std::string &remoteAddress)
{
    HttpRequest request;
    request.method = std::string(message.method_string());
    const auto target = message.target();
    ParseTarget(std::string_view(target.data(), target.size()), request);
    for (const auto &field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(message.body());
    request.remoteAddress = remoteAddress;
    if (request.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
        ParseQueryText(request.body, request.params);
    return request;
}

// Whether the request's body ends where any other parser in a chain (a proxy in front of the
// service) would take it to end: its length told by Content-Length, or by Transfer-Encoding
// "chunked" alone in HTTP/1.1. Beast decodes chunked whenever it is the last coding and else
// takes the length from Content-Length or reads no body, where a proxy may decode "gzip,
// chunked", "chunked, chunked" or "xchunked" otherwise; such a request is refused.
bool FramingIsUnambiguous(const http::request_parser<http::string_body>::value_type &header)
{
    const auto codings = header.equal_range(http::field::transfer_encoding);
    if (codings.first == codings.second)
        return true;
    if (std::next(codings.first) != codings.second || header.version() < 11
        || header.count(http::field::content_length) > 0)
        return false;
    auto coding = codings.first->value();
    while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t'))
        coding.remove_prefix(1);
    while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t'))
        coding.remove_suffix(1);
    return beast::iequals(coding, "chunked");
}

template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    using std::enable_shared_from_this<Connection>::shared_from_this;
    using std::enable_shared_from_this<Connection>::weak_from_this;

    Connection(TcpSocket &&socket, Shared<Stream> &shared, std::string address, IdleConnections<Stream> &idle)
        : stream_(OpenStream<Stream>(std::move(socket), shared.tls)), deadline_(stream_.get_executor()), shared_(shared),
          address_(std::move(address)), idle_(idle)
    {
        ++shared_.openConnections;
    }
    ~Connection()
    {
        leaveIdle();
        --shared_.openConnections;
        shared_.addresses.give(address_);
    }

    void start()
    {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->handshake(); });
    }

    // Ends the connection that has waited longest for its client, of all loops; false when
    // none is waiting. Called by the listener when the service is full.
    static bool EndLongestIdle(Shared<Stream> &shared)
    {
        IdleConnections<Stream> *oldest = nullptr;
        Clock::time_point since = Clock::time_point::max();
        for (const auto &idle : shared.idle) {
            std::lock_guard lock(idle->mutex);
            if (idle->first && idle->first->idleSince_ < since) {
                since = idle->first->idleSince_;
                oldest = idle.get();
            }
        }
        if (!oldest)
            return false;
        std::shared_ptr<Connection> ended;
        {
            std::lock_guard lock(oldest->mutex);
            Connection *first = oldest->first;
            if (!first)
                return false; // it stopped waiting meanwhile; the next connection makes room
            // Empty when it is being destroyed already, which frees its place as well.
            ended = first->weak_from_this().lock();
            first->unlink();
        }
        // Ended on its own loop, as its idle deadline would end it.
        if (ended)
            net::post(ended->stream_.get_executor(), [ended] { ended->stream_.close(); });
        return true;
    }

private:
    // The connection waits for its client from now on; one that waits already keeps its place.
    void enterIdle()
    {
        std::lock_guard lock(idle_.mutex);
        if (idleListed_)
            return;
        idleSince_ = Clock::now();
        idlePrevious_ = idle_.last;
        idleNext_ = nullptr;
        (idle_.last ? idle_.last->idleNext_ : idle_.first) = this;
        idle_.last = this;
        idleListed_ = true;
    }

    void leaveIdle()
    {
        std::lock_guard lock(idle_.mutex);
        unlink();
    }

    // Takes the connection off its loop's idle list; the list's lock is held.
    void unlink()
    {
        if (!idleListed_)
            return;
        (idlePrevious_ ? idlePrevious_->idleNext_ : idle_.first) = idleNext_;
        (idleNext_ ? idleNext_->idlePrevious_ : idle_.last) = idlePrevious_;
        idlePrevious_ = idleNext_ = nullptr;
        idleListed_ = false;
    }

    void handshake()
    {
        // Waiting for the client's handshake is waiting like between requests: the longest
        // waiting is ended first when the service is full.
        enterIdle();
        // The handshake counts as part of the first request's header block.
        expireAt(Clock::now() + shared_.limits.headerDeadline);
        stream_.async_handshake([self = shared_from_this()](beast::error_code error) {
            if (error)
                return self->stream_.close();
            self->readRequest();
        });
    }

    // The connection ends when `when` comes first; each stage of a request sets its own.
    void expireAt(Clock::time_point when)
    {
        deadline_.expires_at(when);
        deadline_.async_wait([connection = weak_from_this()](beast::error_code error) {
            if (error)
                return;
            if (const auto self = connection.lock())
                self->stream_.close();
        });
    }

    void readRequest()
    {
        parser_.emplace();
        parser_->header_limit(std::uint32_t(shared_.limits.largestHeaderBlock));
        parser_->body_limit(shared_.limits.largestBody);
        expireAt(Clock::now() + shared_.limits.keepAliveIdle);
        if (buffer_.size() > 0) // the next request came with the last one
            return readFirstBytes();
        // An idle kept-alive connection holds no buffer of its own while it waits.
        buffer_.shrink_to_fit();
        stream_.release_buffers();
        enterIdle();
        stream_.async_wait_readable([self = shared_from_this()](beast::error_code error) {
            self->leaveIdle();
            if (error)
                return self->refuse(error);
            self->readFirstBytes();
        });
    }

    void readFirstBytes()
    {
        http::async_read_some(stream_, buffer_, *parser_,
                              [self = shared_from_this()](beast::error_code error, std::size_t) {
                                  self->onFirstBytes(error);
                              });
    }

    void onFirstBytes(beast::error_code error)
    {
        if (error)
            return refuse(error);
        requestStart_ = Clock::now();
        if (parser_->is_header_done())
            return onHeader({});
        expireAt(requestStart_ + shared_.limits.headerDeadline);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->onHeader(error);
                                });
    }

    void onHeader(beast::error_code error)
    {
        if (error)
            return refuse(error);
        if (!FramingIsUnambiguous(parser_->get()))
            return send(ErrorReply(400), false, false);
        if (parser_->is_done())
            return process();
        expireAt(requestStart_ + shared_.limits.requestDeadline);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->refuse(error);
            self->process();
        });
    }

    // A request that breaks a limit or the protocol gets its status and the connection ends;
    // one that timed out or was cut short just ends.
    void refuse(beast::error_code error)
    {
        if (error == http::error::header_limit)
            return send(ErrorReply(431), false, false);
        if (error == http::error::body_limit)
            return send(ErrorReply(413), false, false);
        const bool protocolError = error.category() == make_error_code(http::error::bad_method).category();
        if (protocolError && error != http::error::end_of_stream && error != http::error::partial_message)
            return send(ErrorReply(400), false, false);
        close();
    }

    void process()
    {
        deadline_.cancel();
        auto message = parser_->release();
        const bool keepAlive = message.keep_alive();
        auto request = std::make_shared<HttpRequest>(ToRequest(std::move(message), address_));
        const bool head = request->method == "HEAD";
        const RequestPlace place = shared_.application.placeOf(*request);
        if (place == RequestPlace::Later) {
            shared_.application.handleLater(*request, [self = shared_from_this(), keepAlive,
                                                       head](std::optional<HttpReply> reply) {
                net::post(self->stream_.get_executor(), [self, reply = std::move(reply), keepAlive, head]() mutable {
                    self->send(reply ? std::move(*reply) : ErrorReply(500), keepAlive, head);
                });
            });
            return;
        }
        if (place == RequestPlace::NetworkThread || (place == RequestPlace::WaitingPool && !shared_.waitingPool))
            return send(Answer(shared_.application, *request), keepAlive, head);
        const bool slow = place == RequestPlace::SlowPool;
        net::post(slow ? *shared_.slowPool : *shared_.waitingPool, [self = shared_from_this(), request, keepAlive,
                                                                    head, slow] {
            if (slow)
                LowerThisThreadsPriority();
            HttpReply reply = Answer(self->shared_.application, *request);
            net::post(self->stream_.get_executor(), [self, reply = std::move(reply), keepAlive, head]() mutable {
                self->send(std::move(reply), keepAlive, head);
            });
        });
    }

    // A text reply goes out with its header block in one write (one TLS record for a short one);
    // a file follows its header block in chunks. For HEAD only the header block, with the length.
    void send(HttpReply reply, bool keepAlive, bool head)
    {
        keepAlive_ = keepAlive;
        auto message = std::make_shared<http::response<http::string_body>>(http::status(reply.status), 11);
        if (!reply.contentType.empty())
            message->set(http::field::content_type, reply.contentType);
        for (const auto &[name, value] : reply.headers)
            message->insert(name, value);
        message->keep_alive(keepAlive);
        message->content_length(reply.file ? reply.file->length : reply.body.size());
        file_ = head ? nullptr : reply.file;
        const bool headerOnly = head || file_;
        if (!headerOnly)
            message->body() = std::move(reply.body);
        auto serializer = std::make_shared<http::response_serializer<http::string_body>>(*message);
        auto done = [self = shared_from_this(), message, serializer](beast::error_code error, std::size_t) {
            if (error)
                return self->close();
            self->sendFile();
        };
        expireAt(Clock::now() + shared_.limits.writeStall);
        if (headerOnly)
            http::async_write_header(stream_, *serializer, std::move(done));
        else
            http::async_write(stream_, *serializer, std::move(done));
    }

    void sendFile()
    {
        if (file_ && file_->length > 0) {
            chunk_.resize(FileChunk);
            const std::size_t wanted = std::size_t(std::min<std::uint64_t>(file_->length, FileChunk));
            const ssize_t got = ::pread(file_->fd, chunk_.data(), wanted, off_t(file_->offset));
            if (got <= 0)
                return close(); // the file shrank or cannot be read: the length cannot be kept
            file_->offset += std::uint64_t(got);
            file_->length -= std::uint64_t(got);
            expireAt(Clock::now() + shared_.limits.writeStall);
            return net::async_write(stream_, net::buffer(chunk_.data(), std::size_t(got)),
                                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                                        if (error)
                                            return self->close();
                                        self->sendFile();
                                    });
        }
        file_.reset();
        chunk_ = std::vector<char>();
        if (!keepAlive_)
            return close();
        readRequest();
    }

    void close()
    {
        // A short, bounded goodbye; the peer may already be gone.
        expireAt(Clock::now() + std::chrono::seconds(2));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) { self->drain(); });
    }

    // Until the peer closes or the goodbye's time is up, what it still sends is read and
    // dropped: closing a socket with unread data resets the connection, and a peer still
    // sending (a request over a limit) would lose the reply it was sent. A few reads at a time,
    // so that the other connections on the loop get their turn.
    void drain()
    {
        stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
            char dropped[16 * 1024];
            for (int read = 0; !error && read < 16; ++read)
                self->stream_.socket().read_some(net::buffer(dropped), error);
            if (!error || error == net::error::would_block)
                return self->drain();
            self->stream_.close();
            self->deadline_.cancel();
        });
    }

    Stream stream_;
    Timer deadline_;
    Shared<Stream> &shared_;
    std::string address_;
    // Its place on its loop's list of idle connections (guarded by the list's lock).
    IdleConnections<Stream> &idle_;
    Connection *idlePrevious_ = nullptr;
    Connection *idleNext_ = nullptr;
    bool idleListed_ = false;
    Clock::time_point idleSince_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Clock::time_point requestStart_;
    bool keepAlive_ = false;
    std::shared_ptr<FileSlice> file_;
    std::vector<char> chunk_;
};

// Accepts on the first network thread's loop and hands each connection to the loops in turn.
// A connection stays on its loop for good, so its handlers never run at once and the loops
// share no queue: no locks or wake-ups between the network threads per request.
template <class Stream>
class Listener : public std::enable_shared_from_this<Listener<Stream>> {
public:
    using std::enable_shared_from_this<Listener>::shared_from_this;

    Listener(std::vector<std::unique_ptr<net::io_context>> &loops, Shared<Stream> &shared, tcp::acceptor &acceptor)
        : loops_(loops), shared_(shared), acceptor_(acceptor), retry_(acceptor.get_executor())
    {
    }

    void accept()
    {
        loop_ = next_++ % loops_.size();
        acceptor_.async_accept(*loops_[loop_], [self = shared_from_this()](beast::error_code error,
                                                                           TcpSocket socket) {
            self->onAccept(error, std::move(socket));
        });
    }

private:
    void onAccept(beast::error_code error, TcpSocket socket)
    {
        if (error == net::error::operation_aborted)
            return;
        if (error) {
            // Out of descriptors (the service's own files took more than their room: an idle
            // connection makes room) or memory for a moment: try again shortly instead of spinning.
            const bool outOfDescriptors = error == net::error::no_descriptors
                                          || error == boost::system::errc::too_many_files_open_in_system;
            const bool roomMade = outOfDescriptors && Connection<Stream>::EndLongestIdle(shared_);
            retry_.expires_after(std::chrono::milliseconds(roomMade ? 1 : 100));
            retry_.async_wait([self = shared_from_this()](beast::error_code) { self->accept(); });
            return;
        }
        beast::error_code ignored;
        const auto remote = socket.remote_endpoint(ignored);
        const std::string address = remote.address().to_string();
        if (!ignored && shared_.addresses.take(address)) {
            // When full, the connection that has waited longest for its client makes room; with
            // none waiting (all are in the middle of a request) the new one is turned away.
            if (shared_.openConnections >= shared_.connectionCap && !Connection<Stream>::EndLongestIdle(shared_)) {
                shared_.addresses.give(address);
                socket.close(ignored);
                return accept();
            }
            // Headers and body are separate writes: without this, Nagle holds the body back until
            // the peer's delayed acknowledgement (up to 40 ms).
            socket.set_option(tcp::no_delay(true), ignored);
            try {
                std::make_shared<Connection<Stream>>(std::move(socket), shared_, address, *shared_.idle[loop_])->start();
            } catch (const std::bad_alloc &) {
                shared_.addresses.give(address); // the connection is dropped; its place is free again
            }
        } else {
            socket.close(ignored);
        }
        accept();
    }

    std::vector<std::unique_ptr<net::io_context>> &loops_;
    Shared<Stream> &shared_;
    tcp::acceptor &acceptor_;
    net::steady_timer retry_;
    std::size_t next_ = 0;
    std::size_t loop_ = 0; // of the accept under way
};

// TLS 1.2 with forward secrecy and authenticated encryption only (ECDHE with AES-GCM or
// ChaCha20-Poly1305; no CBC, no static RSA key exchange), for ECDSA and RSA certificates alike.
// The server's order decides, not a client's that puts a weaker suite first: AES-128-GCM, then
// AES-256-GCM, then ChaCha20-Poly1305. TLS 1.3 keeps OpenSSL's suites, which are all of that kind.
constexpr const char *Tls12Suites = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

void LoadCertificate(ssl::context &tls, const HttpEndpoint &endpoint)
{
    beast::error_code error;
    tls.use_certificate_chain_file(endpoint.certificate.string(), error);
    if (!error)
        tls.use_private_key_file(endpoint.privateKey.string(), ssl::context::pem, error);
    if (error || SSL_CTX_check_private_key(tls.native_handle()) != 1)
        throw ServiceError("The certificate and private key could not be loaded as a TLS pair.");
    SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
    if (SSL_CTX_set_cipher_list(tls.native_handle(), Tls12Suites) != 1)
        throw ServiceError("OpenSSL offers none of the TLS 1.2 suites the service uses.");
    SSL_CTX_set_options(tls.native_handle(), SSL_OP_CIPHER_SERVER_PREFERENCE);
}

tcp::endpoint ResolveListenAddress(net::io_context &io, const HttpEndpoint &endpoint)
{
    beast::error_code error;
    tcp::resolver resolver(io);
    const auto found = resolver.resolve(endpoint.address, std::to_string(endpoint.port),
                                        tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error || found.empty())
        throw ServiceError("Cannot listen on " + endpoint.address + " port " + std::to_string(endpoint.port) + ".");
    return found.begin()->endpoint();
}

// Thousands of launchers hold connections: use every descriptor the system allows.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The connections the service holds open at most: its descriptor limit less room for its own
// files (the database, the downloads being sent, the event loops' descriptors), an eighth and
// at least 64, so that accepting a connection does not fail for want of a descriptor; a
// setting (0: none) may lower that.
std::size_t ConnectionCap(std::size_t setting)
{
    rlimit limit{};
    std::size_t descriptors = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0)
        descriptors = limit.rlim_cur == RLIM_INFINITY ? std::size_t(1) << 20 : std::size_t(limit.rlim_cur);
    const std::size_t room = std::max<std::size_t>(64, descriptors / 8);
    const std::size_t derived = descriptors > 2 * room ? descriptors - room : descriptors / 2;
    return std::max<std::size_t>(1, setting > 0 ? std::min(setting, derived) : derived);
}

// Serves over `Stream`, TLS with the context `tls` or plain (no context).
template <class Stream>
void Serve(const HttpEndpoint &endpoint, const HttpLimits &limits, const HttpThreads &threads,
           const HttpApplication &application, std::ostream &out, SSL_CTX *tls)
{
    RaiseDescriptorLimit();
    // A peer that goes away mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared first so that it outlives the connections the loops still hold at the end.
    Shared<Stream> shared{limits, application, AddressCounts(limits.connectionsPerAddress), tls};
    shared.connectionCap = ConnectionCap(limits.connections);
    {
        // One event loop per network thread, each run by that thread alone.
        std::vector<std::unique_ptr<net::io_context>> loops;
        for (std::size_t i = 0; i < std::max<std::size_t>(1, threads.network); ++i) {
            loops.push_back(std::make_unique<net::io_context>(1));
            shared.idle.push_back(std::make_unique<IdleConnections<Stream>>());
        }
        net::io_context &first = *loops.front();
        // Destroyed before the loops, so that requests it still holds end while those live.
        net::thread_pool slowPool(std::max<std::size_t>(1, threads.slow));
        shared.slowPool = &slowPool;
        std::optional<net::thread_pool> waitingPool;
        if (threads.waiting > 0)
            shared.waitingPool = &waitingPool.emplace(threads.waiting);
        tcp::acceptor acceptor(first);
        const tcp::endpoint where = ResolveListenAddress(first, endpoint);
        if (endpoint.plainHttp && !where.address().is_loopback())
            throw ServiceError("Plain HTTP is served on a loopback address only (for a proxy on this machine that "
                               "ends TLS); " + endpoint.address + " is not one. Serve TLS with --cert and --key.");
        beast::error_code error;
        acceptor.open(where.protocol(), error);
        if (!error)
            acceptor.set_option(net::socket_base::reuse_address(true), error);
        if (!error)
            acceptor.bind(where, error);
        if (!error)
            acceptor.listen(net::socket_base::max_listen_connections, error);
        if (error)
            throw ServiceError("Cannot listen on " + endpoint.address + " port " + std::to_string(endpoint.port)
                               + ": " + error.message() + ".");

        net::signal_set signals(first, SIGINT, SIGTERM);
        signals.async_wait([&loops](beast::error_code, int) {
            for (auto &loop : loops)
                loop->stop();
        });
        // The other loops have no work until a connection comes: keep them running meanwhile.
        std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
        for (auto &loop : loops)
            keepRunning.push_back(net::make_work_guard(*loop));
        std::make_shared<Listener<Stream>>(loops, shared, acceptor)->accept();
        out << "listening on " << (endpoint.plainHttp ? "http" : "https") << "://" << endpoint.address << ":"
            << acceptor.local_endpoint().port() << std::endl;

        std::vector<std::thread> runners;
        for (std::size_t i = 1; i < loops.size(); ++i)
            runners.emplace_back([&loop = *loops[i]] { loop.run(); });
        first.run();
        for (std::thread &runner : runners)
            runner.join();
        if (application.stopLater)
            application.stopLater();
        for (net::thread_pool *pool : {shared.waitingPool, shared.slowPool}) {
            if (pool) {
                pool->stop();
                pool->join();
            }
        }
    }
}

} // namespace

void RunHttpServer(const HttpEndpoint &endpoint, const HttpLimits &limits, const HttpThreads &threads,
                   const HttpApplication &application, std::ostream &out)
{
    if (endpoint.plainHttp)
        return Serve<PlainSocket>(endpoint, limits, threads, application, out, nullptr);
    ssl::context tls(ssl::context::tls_server);
    LoadCertificate(tls, endpoint);
    Serve<TlsSocket>(endpoint, limits, threads, application, out, tls.native_handle());
}

} // namespace service
