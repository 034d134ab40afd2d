// The service's own parsing of a request: the target (path and query), a form body, the
// download name check and the Range header. Input: 8 bytes of file size, then the Range
// header, a line feed, the request target, a line feed, the form body.
#include "service/Downloads.h"
#include "service/HttpMessage.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::uint64_t fileSize = 0;
    if (size >= sizeof fileSize) {
        std::memcpy(&fileSize, data, sizeof fileSize);
        data += sizeof fileSize;
        size -= sizeof fileSize;
    }
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const auto piece = [&rest] {
        const auto end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return text;
    };
    const std::string_view range = piece(), target = piece(), body = rest;

    // A range never reaches outside the file, and a part is never empty.
    const service::ByteRange resolved = service::ResolveByteRange(range, fileSize);
    using Kind = service::ByteRange::Kind;
    if (resolved.kind == Kind::Whole && (resolved.offset != 0 || resolved.length != fileSize))
        std::abort();
    if (resolved.kind == Kind::Part
        && (resolved.length == 0 || resolved.offset >= fileSize || resolved.length > fileSize - resolved.offset))
        std::abort();

    service::HttpRequest request;
    service::ParseTarget(target, request);
    service::ParseQueryText(body, request.params);
    // Decoding never grows a text; a name that passes the check names no other folder.
    if (request.path.size() > target.size())
        std::abort();
    for (const auto &[name, value] : request.params) {
        if (service::IsPlainFileName(name)
            && (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name.starts_with('.')))
            std::abort();
    }
    return 0;
}
