// Where a request ends. A proxy in front of the service and the service itself must never
// disagree on that, or the bytes one takes for a body the other takes for a request of its own
// (request smuggling). A body's length is told by Content-Length or by the chunked coding
// alone; any other Transfer-Encoding is refused with 400 and the connection closed.
#include "RawConnections.h"
#include "ServiceFixture.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string Form = "message=Keep+Me+Loged%21&loginid=0";

std::string Chunked(const std::string &body)
{
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return size + std::string("\r\n") + body + "\r\n0\r\n\r\n";
}

// A keep-alive request with the given framing fields (each ending in CRLF) and body bytes.
std::string KeepAliveRequest(const std::string &framing, const std::string &body, const char *version = "HTTP/1.1")
{
    return "POST /game/check.server.php " + std::string(version) + "\r\nHost: 127.0.0.1\r\n"
           + "Content-Type: application/x-www-form-urlencoded\r\n" + framing + "\r\n" + body;
}

std::string StatusLineOf(const std::string &reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

std::string BodyOf(const std::string &reply)
{
    const auto end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

const std::string ContentLength = "Content-Length: " + std::to_string(Form.size()) + "\r\n";

} // namespace

TEST_F(ServiceTest, ChunkedBodiesAreStillRead)
{
    for (const char *coding : {"chunked", "Chunked", "CHUNKED"}) {
        RawTlsConnection connection(service.port());
        ASSERT_TRUE(connection.handshake());
        ASSERT_TRUE(connection.send(KeepAliveRequest("Transfer-Encoding: " + std::string(coding) + "\r\n", Chunked(Form))));
        const std::string reply = connection.readReply(10s);
        EXPECT_EQ(StatusLineOf(reply), "HTTP/1.1 200 OK") << coding;
        EXPECT_TRUE(BodyOf(reply).starts_with("ON!|OK|")) << coding << ": " << reply;
        // The connection stays open for the next request, which is read from where this one ended.
        ASSERT_TRUE(connection.send(KeepAliveRequest(ContentLength, Form)));
        EXPECT_TRUE(BodyOf(connection.readReply(10s)).starts_with("ON!|OK|")) << coding;
    }
}

TEST_F(ServiceTest, TransferEncodingsOtherThanChunkedAloneAreRefusedAndTheConnectionClosed)
{
    struct Case {
        std::string framing, body;
        const char *version = "HTTP/1.1";
    };
    // After each request the bytes of a second one: read as a request of its own by a service
    // that took the first body's end elsewhere than a proxy would.
    const std::string smuggled = KeepAliveRequest(ContentLength, Form);
    const std::vector<Case> cases = {
        // Found by the review: answered 200, the body's length taken from Content-Length.
        {"Transfer-Encoding: xchunked\r\n" + ContentLength, Form},
        {"Transfer-Encoding: gzip, chunked\r\n" + ContentLength, Form},
        // Codings the service does not decode, with or without a length beside them.
        {"Transfer-Encoding: gzip, chunked\r\n", Chunked(Form)},
        {"Transfer-Encoding: gzip\r\n", Form},
        {"Transfer-Encoding: identity\r\n" + ContentLength, Form},
        {"Transfer-Encoding: chunked, identity\r\n", Chunked(Form)},
        // Chunked twice in one field: a proxy decodes it once, a parser that only looks for a
        // final "chunked" not at all.
        {"Transfer-Encoding: chunked, chunked\r\n", Chunked(Form)},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", Chunked(Form)},
        {"Transfer-Encoding: \r\n" + ContentLength, Form},
        {"Transfer-Encoding: chunked;q=1\r\n", Chunked(Form)},
        // Both ways of telling the length at once, in either order.
        {"Transfer-Encoding: chunked\r\n" + ContentLength, Chunked(Form)},
        {ContentLength + "Transfer-Encoding: chunked\r\n", Chunked(Form)},
        // HTTP/1.0 has no Transfer-Encoding: its framing is faulty (RFC 9112, 6.1).
        {"Transfer-Encoding: chunked\r\nConnection: keep-alive\r\n", Chunked(Form), "HTTP/1.0"},
    };
    for (const Case &c : cases) {
        RawTlsConnection connection(service.port());
        ASSERT_TRUE(connection.handshake());
        ASSERT_TRUE(connection.send(KeepAliveRequest(c.framing, c.body, c.version) + smuggled));
        const std::string reply = connection.readReply(10s);
        EXPECT_EQ(StatusLineOf(reply), "HTTP/1.1 400 Bad Request") << c.version << " " << c.framing << "-> " << reply;
        // Nothing after it: the second request's bytes are never taken for one.
        EXPECT_EQ(connection.readReply(3s), "") << c.framing;
        EXPECT_TRUE(connection.endedWithin(10s)) << c.framing;
    }
    EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
}
