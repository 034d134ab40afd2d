// A TCP connection without TLS, with the same operations as TlsSocket, so that the server's
// connection code serves either: for a listener behind a proxy on the same machine (nginx ends
// TLS), where a handshake per connection to the proxy costs time and protects nothing.
//
// As with TlsSocket, at most one read and one write may be under way at a time, and every
// asynchronous operation completes on the socket's event loop, never inside the call that
// starts it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/error_code.hpp>

#include <utility>

namespace service {

class PlainSocket {
public:
    using executor_type = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, executor_type>;

    explicit PlainSocket(Socket socket) : socket_(std::move(socket)) {}
    PlainSocket(const PlainSocket &) = delete;
    PlainSocket &operator=(const PlainSocket &) = delete;

    executor_type get_executor() { return socket_.get_executor(); }
    Socket &socket() { return socket_; }

    // Ends the connection at once: operations under way complete with operation_aborted.
    void close()
    {
        boost::system::error_code ignored;
        socket_.close(ignored);
    }

    // Holds no buffers of its own.
    void release_buffers() {}

    // Nothing to agree on before the first request.
    template <class Handler>
    void async_handshake(Handler &&handler)
    {
        completeSoon(std::forward<Handler>(handler), {});
    }

    // Ends the sending side (the peer reads the end of the stream); does not wait for the peer's.
    template <class Handler>
    void async_shutdown(Handler &&handler)
    {
        boost::system::error_code error;
        socket_.shutdown(Socket::shutdown_send, error);
        completeSoon(std::forward<Handler>(handler), error);
    }

    // Completes once the socket is readable.
    template <class Handler>
    void async_wait_readable(Handler &&handler)
    {
        socket_.async_wait(Socket::wait_read, std::forward<Handler>(handler));
    }

    template <class MutableBuffers, class Handler>
    void async_read_some(const MutableBuffers &buffers, Handler &&handler)
    {
        socket_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    // Several pieces (a reply's header block and body) go out in one system call.
    template <class ConstBuffers, class Handler>
    void async_write_some(const ConstBuffers &buffers, Handler &&handler)
    {
        socket_.async_write_some(buffers, std::forward<Handler>(handler));
    }

private:
    template <class Handler>
    void completeSoon(Handler &&handler, boost::system::error_code error)
    {
        boost::asio::post(get_executor(), [handler = std::forward<Handler>(handler), error]() mutable {
            handler(error);
        });
    }

    Socket socket_;
};

} // namespace service
