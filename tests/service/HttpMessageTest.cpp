// Reading request targets, form bodies, Range headers and the client a proxy names.
#include "service/Downloads.h"
#include "service/HttpMessage.h"
#include "service/ServiceContext.h"

#include <gtest/gtest.h>

using namespace service;

TEST(HttpMessage, TargetsAndFormsAreDecodedLikeBrowsersSendThem)
{
    // Decoding does not tidy the path: the parent step comes out intact, so whoever uses the
    // result must still check it.
    EXPECT_EQ(DecodeUrl("/download/..%2Fquorvel.db", false), "/download/../quorvel.db");
    // The second argument decides whether '+' means a space, as it does in form data; in a path it
    // stays a plus.
    EXPECT_EQ(DecodeUrl("a+b%20c", false), "a+b c");
    EXPECT_EQ(DecodeUrl("a+b%20c", true), "a b c");
    EXPECT_EQ(DecodeUrl("%zz%4", true), "%zz%4"); // malformed escapes stay
    // The expected value is built by length because a "\0" literal would convert to an empty
    // string.
    EXPECT_EQ(DecodeUrl(std::string_view("%00", 3), false), std::string(1, '\0'));

    HttpRequest request;
    // Splits at '?' and then at '&'. Of the five pieces, the empty one and "=x" have no name,
    // which leaves id, user_email and flag.
    ParseTarget("/index.php?id=invite-a-friend&user_email=a%40b.org&&=x&flag", request);
    EXPECT_EQ(request.path, "/index.php");
    EXPECT_EQ(request.param("id"), "invite-a-friend");
    EXPECT_EQ(request.param("user_email"), "a@b.org");
    EXPECT_TRUE(request.hasParam("flag"));
    EXPECT_EQ(request.param("flag"), "");
    EXPECT_EQ(request.params.size(), 3u); // the nameless piece is dropped

    std::multimap<std::string, std::string, std::less<>> form;
    // Splitting and turning '+' into a space must come before percent-decoding: %2B and %3D then
    // survive as a literal plus and equals sign. Only the first '=' separates name from value, so
    // eq keeps "a=b".
    ParseQueryText("chattext=1%2B1%3D2+ok&chattext=second&eq=a=b", form);
    EXPECT_EQ(form.find("chattext")->second, "1+1=2 ok"); // the first of repeated fields
    EXPECT_EQ(form.find("eq")->second, "a=b");
}

TEST(HttpMessage, RangeHeadersAskForOneSliceOrTheWholeFile)
{
    using Kind = ByteRange::Kind;
    struct Case {
        const char *header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t offset, length;
    };
    // Both ends of a range are inclusive, so 10-19 is 19 - 10 + 1 = 10 bytes. An absent header or
    // a list of ranges gives the whole file, while a malformed header, another unit or a start
    // past the end is unsatisfiable. The twenty-digit start exceeds 64 bits and must not wrap
    // round to a small offset. An empty file can satisfy no range, not even 0-.
    const Case cases[] = {
        {"", 100, Kind::Whole, 0, 100},
        {"bytes=10-19", 100, Kind::Part, 10, 10},
        {"bytes=90-", 100, Kind::Part, 90, 10},
        {"bytes=-5", 100, Kind::Part, 95, 5},
        {"bytes=-500", 100, Kind::Part, 0, 100},      // more than there is: all of it
        {"bytes=95-500", 100, Kind::Part, 95, 5},     // end beyond the file: up to its end
        {"bytes=0-0", 1, Kind::Part, 0, 1},
        {"bytes=0-1,5-6", 100, Kind::Whole, 0, 100}, // several ranges: the whole file
        {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=20-10", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
        {"bytes=x-3", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=99999999999999999999-", 100, Kind::Unsatisfiable, 0, 0},
        {"items=0-3", 100, Kind::Unsatisfiable, 0, 0},
        {"bytes=5", 100, Kind::Unsatisfiable, 0, 0},
    };
    for (const Case &c : cases) {
        const ByteRange range = ResolveByteRange(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind) << c.header;
        // An unsatisfiable range has no slice, so the zeros in those rows are never compared.
        if (c.kind != Kind::Unsatisfiable) {
            EXPECT_EQ(range.offset, c.offset) << c.header;
            EXPECT_EQ(range.length, c.length) << c.header;
        }
    }
}

// Only the trusted proxy may name the client: anyone else sending X-Real-IP would otherwise slip
// out of the login back-off of its own address, or push it onto someone else's.
TEST(HttpMessage, ClientIsTheOneTheTrustedProxyNamesAndNoOneElses)
{
    struct Case {
        const char *peer, *trusted, *named, *client;
    } const cases[] = {
        {"127.0.0.1", "127.0.0.1", "203.0.113.7", "203.0.113.7"},
        {"127.0.0.1", "127.0.0.1", "2001:db8::7", "2001:db8::7"},
        {"198.51.100.2", "127.0.0.1", "203.0.113.7", "198.51.100.2"}, // not the proxy
        {"198.51.100.2", "", "203.0.113.7", "198.51.100.2"},          // no proxy trusted
        {"127.0.0.1", "127.0.0.1", nullptr, "127.0.0.1"},              // the proxy's own request
        {"127.0.0.1", "127.0.0.1", "203.0.113.7, 10.0.0.1", "127.0.0.1"}, // not one address
        {"127.0.0.1", "127.0.0.1", "evil.example", "127.0.0.1"},
        {"127.0.0.1", "127.0.0.1", "", "127.0.0.1"},
    };
    for (const Case &c : cases) {
        HttpRequest request;
        request.remoteAddress = c.peer;
        if (c.named)
            request.headers.emplace_back("x-real-ip", c.named);
        EXPECT_EQ(ClientAddress(request, c.trusted), c.client) << c.peer << " " << c.trusted << " " << (c.named ? c.named : "-");
    }
}
