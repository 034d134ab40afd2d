#include "service/TlsSocket.h"

#include <boost/asio/ssl/error.hpp>

#include <new>

namespace service {

TlsSocket::TlsSocket(Socket socket, SSL_CTX *context, Side side) : socket_(std::move(socket)), session_(SSL_new(context))
{
    if (!session_ || SSL_set_fd(session_, int(socket_.native_handle())) != 1) {
        SSL_free(session_);
        throw std::bad_alloc();
    }
    if (side == Side::Server)
        SSL_set_accept_state(session_);
    else
        SSL_set_connect_state(session_);
    // An idle connection gives its record buffers back; a record comes in one read of the
    // socket rather than its header and then its body.
    SSL_set_mode(session_, SSL_MODE_RELEASE_BUFFERS);
    SSL_set_read_ahead(session_, 1);
    // OpenSSL does the socket's reads and writes, which must not block the event loop.
    socket_.non_blocking(true);
}

TlsSocket::~TlsSocket()
{
    SSL_free(session_);
}

void TlsSocket::close()
{
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void TlsSocket::release_buffers()
{
    // Refused (and harmless) while a record is still partly read or sent.
    SSL_free_buffers(session_);
    std::string().swap(gathered_);
}

std::size_t TlsSocket::read_some(boost::asio::mutable_buffer target, boost::system::error_code &error)
{
    auto read = ReadInto(target);
    return now(read, error);
}

std::size_t TlsSocket::write_some(boost::asio::const_buffer source, boost::system::error_code &error)
{
    auto write = WriteFrom(source);
    return now(write, error);
}

TlsSocket::Next TlsSocket::judge(int result, boost::system::error_code &error)
{
    if (result == 1)
        return Next::Done;
    const int reason = SSL_get_error(session_, result);
    const unsigned long queued = ERR_peek_last_error();
    switch (reason) {
    case SSL_ERROR_WANT_READ:
        return Next::WaitToRead;
    case SSL_ERROR_WANT_WRITE:
        return Next::WaitToWrite;
    case SSL_ERROR_ZERO_RETURN: // close_notify: the end of the stream
        error = boost::asio::error::eof;
        break;
    case SSL_ERROR_SYSCALL:
        // Without a queued error and without errno, the peer just went away.
        if (queued != 0)
            error = boost::system::error_code(int(queued), boost::asio::error::get_ssl_category());
        else if (errno != 0)
            error = boost::system::error_code(errno, boost::system::system_category());
        else
            error = boost::asio::error::eof;
        break;
    default:
        error = boost::system::error_code(int(queued), boost::asio::error::get_ssl_category());
        if (!error)
            error = boost::asio::ssl::error::unspecified_system_error;
        break;
    }
    return Next::Failed;
}

} // namespace service
