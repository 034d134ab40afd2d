// A TLS connection in which OpenSSL reads and writes the TCP socket itself, the event loop
// only telling when the socket is ready: the service's side of each connection, and the
// simulated launchers' side in the load bench. Beast reads and writes HTTP over it: it is an
// asynchronous read and write stream.
//
// A stream adaptor over a memory BIO copies every record once more and holds two 17 KiB
// buffers of its own per connection, for as long as the connection lasts; with thousands of
// kept-alive launchers that was most of the service's memory. Here an idle connection holds
// only OpenSSL's session (its record buffers are given back, SSL_MODE_RELEASE_BUFFERS and
// release_buffers()).
//
// At most one read and one write may be under way at a time, as on any stream; the handshake
// and the shutdown count as both. Every asynchronous operation completes on the socket's event
// loop, never inside the call that starts it.
#pragma once

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/error_code.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace service {

class TlsSocket {
public:
    using executor_type = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, executor_type>;

    enum class Side { Server, Client };

    // `socket` is open (a client's need not be connected yet). Throws std::bad_alloc when
    // OpenSSL cannot make the session.
    TlsSocket(Socket socket, SSL_CTX *context, Side side = Side::Server);
    ~TlsSocket();
    TlsSocket(const TlsSocket &) = delete;
    TlsSocket &operator=(const TlsSocket &) = delete;

    executor_type get_executor() { return socket_.get_executor(); }
    Socket &socket() { return socket_; }
    SSL *native_handle() { return session_; }

    // Ends the connection at once: operations under way complete with operation_aborted.
    void close();

    // Gives back the buffers a connection needs only while it reads or writes: OpenSSL's record
    // buffers (where they hold nothing still to be read or sent) and the gathering buffer of
    // the last reply. For a connection that falls idle; the next read or write takes new ones.
    void release_buffers();

    template <class Handler>
    void async_handshake(Handler &&handler)
    {
        start([](SSL *tls, std::size_t &) { return SSL_do_handshake(tls); }, WithoutBytes(std::forward<Handler>(handler)));
    }

    // Sends close_notify; does not wait for the peer's.
    template <class Handler>
    void async_shutdown(Handler &&handler)
    {
        start([](SSL *tls, std::size_t &) { return SSL_shutdown(tls) >= 0 ? 1 : -1; },
              WithoutBytes(std::forward<Handler>(handler)));
    }

    // Completes once a read can make progress: at once when OpenSSL holds data already, else
    // when the socket becomes readable. Before a reply, or the next request on a kept-alive
    // connection, this spares the read that would find nothing.
    template <class Handler>
    void async_wait_readable(Handler &&handler)
    {
        if (SSL_has_pending(session_) == 1)
            return boost::asio::post(get_executor(), [handler = std::forward<Handler>(handler)]() mutable {
                handler(boost::system::error_code());
            });
        socket_.async_wait(Socket::wait_read, std::forward<Handler>(handler));
    }

    // Read and write what can be done now, without waiting: the bytes moved, or 0 with `error`
    // set, would_block when the socket is not ready (the read waits with async_wait_readable;
    // a write that must wait is left to async_write_some). A caller that handles the bytes at
    // once need not wait for a posted completion.
    std::size_t read_some(boost::asio::mutable_buffer target, boost::system::error_code &error);
    std::size_t write_some(boost::asio::const_buffer source, boost::system::error_code &error);

    template <class MutableBuffers, class Handler>
    void async_read_some(const MutableBuffers &buffers, Handler &&handler)
    {
        start(ReadInto(FirstNonEmpty<boost::asio::mutable_buffer>(buffers)), std::forward<Handler>(handler));
    }

    // A write of several pieces (a reply's header block and body) is gathered into one record
    // when it fits, so that a short reply is one record and one system call.
    template <class ConstBuffers, class Handler>
    void async_write_some(const ConstBuffers &buffers, Handler &&handler)
    {
        auto target = FirstNonEmpty<boost::asio::const_buffer>(buffers);
        if (boost::asio::buffer_size(buffers) <= GatherLimit && target.size() < boost::asio::buffer_size(buffers)) {
            gathered_.resize(boost::asio::buffer_size(buffers));
            boost::asio::buffer_copy(boost::asio::buffer(gathered_), buffers);
            target = boost::asio::buffer(gathered_);
        }
        start(WriteFrom(target), std::forward<Handler>(handler));
    }

private:
    static constexpr std::size_t GatherLimit = 16 * 1024;

    // The OpenSSL calls the operations make: each returns OpenSSL's result and sets the bytes moved.
    static auto ReadInto(boost::asio::mutable_buffer target)
    {
        return [target](SSL *tls, std::size_t &done) { return SSL_read_ex(tls, target.data(), target.size(), &done); };
    }
    static auto WriteFrom(boost::asio::const_buffer source)
    {
        return [source](SSL *tls, std::size_t &done) { return SSL_write_ex(tls, source.data(), source.size(), &done); };
    }

    // A handshake or shutdown moves no bytes: its handler takes the error alone.
    template <class Handler>
    static auto WithoutBytes(Handler &&handler)
    {
        return [handler = std::forward<Handler>(handler)](boost::system::error_code error, std::size_t) mutable {
            handler(error);
        };
    }

    template <class Buffer, class Buffers>
    static Buffer FirstNonEmpty(const Buffers &buffers)
    {
        for (auto piece = boost::asio::buffer_sequence_begin(buffers); piece != boost::asio::buffer_sequence_end(buffers);
             ++piece) {
            if (Buffer(*piece).size() > 0)
                return Buffer(*piece);
        }
        return Buffer();
    }

    // What an OpenSSL call that returned `result` means: done, wait for the socket to be
    // readable or writable, or failed with `error`.
    enum class Next { Done, WaitToRead, WaitToWrite, Failed };
    Next judge(int result, boost::system::error_code &error);

    // One call of `call` (an OpenSSL read, write, handshake or shutdown) on the open session.
    template <class Call>
    Next once(Call &call, std::size_t &bytes, boost::system::error_code &error)
    {
        bytes = 0;
        // Once closed, the descriptor may already belong to another connection.
        if (!socket_.is_open()) {
            error = boost::asio::error::operation_aborted;
            return Next::Failed;
        }
        // OpenSSL reads its own thread's error queue and errno after a failed call.
        ERR_clear_error();
        errno = 0;
        return judge(call(session_, bytes), error);
    }

    // `once` for the calls that do not wait: would_block where an operation would wait.
    template <class Call>
    std::size_t now(Call &call, boost::system::error_code &error)
    {
        error = {};
        std::size_t bytes = 0;
        const Next next = once(call, bytes, error);
        if (next == Next::WaitToRead || next == Next::WaitToWrite)
            error = boost::asio::error::would_block;
        return bytes;
    }

    // Calls `call` until it succeeds or fails, waiting for the socket in between, then the
    // handler with (error, bytes).
    template <class Call, class Handler>
    class Operation {
    public:
        Operation(TlsSocket &tls, Call call, Handler handler)
            : tls_(&tls), call_(std::move(call)), handler_(std::move(handler))
        {
        }

        void attempt(bool initiating)
        {
            std::size_t bytes = 0;
            boost::system::error_code error;
            switch (tls_->once(call_, bytes, error)) {
            case Next::Done:
            case Next::Failed:
                return finish(error, bytes, initiating);
            case Next::WaitToRead:
                return tls_->socket_.async_wait(Socket::wait_read, std::move(*this));
            case Next::WaitToWrite:
                return tls_->socket_.async_wait(Socket::wait_write, std::move(*this));
            }
        }

        // The socket is ready, or the wait ended.
        void operator()(boost::system::error_code error)
        {
            if (error)
                return finish(error, 0, false);
            attempt(false);
        }

    private:
        void finish(boost::system::error_code error, std::size_t bytes, bool initiating)
        {
            if (!initiating)
                return handler_(error, bytes);
            boost::asio::post(tls_->get_executor(), [handler = std::move(handler_), error, bytes]() mutable {
                handler(error, bytes);
            });
        }

        TlsSocket *tls_;
        Call call_;
        Handler handler_;
    };

    template <class Call, class Handler>
    void start(Call call, Handler &&handler)
    {
        Operation<Call, std::decay_t<Handler>>(*this, std::move(call), std::forward<Handler>(handler)).attempt(true);
    }

    Socket socket_;
    SSL *session_ = nullptr;
    std::string gathered_;
};

} // namespace service
