// A request as the endpoints see it and the reply they fill in, apart from the network code.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

struct HttpRequest {
    std::string method;
    std::string path; // percent-decoded ('+' stays '+')
    // Query string and, for application/x-www-form-urlencoded bodies, the form fields.
    std::multimap<std::string, std::string, std::less<>> params;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;
    // The groups of the route's pattern; [0] is the whole path.
    std::vector<std::string> matches;

    // The first value of a parameter (empty when absent).
    std::string param(std::string_view name) const;
    bool hasParam(std::string_view name) const { return params.find(name) != params.end(); }
    // A header's value, its name compared without case ("" when absent).
    std::string header(std::string_view name) const;
};

// An open file to send from `offset`, `length` bytes; closed when the reply is done.
struct FileSlice {
    int fd = -1;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    FileSlice() = default;
    FileSlice(const FileSlice &) = delete;
    FileSlice &operator=(const FileSlice &) = delete;
    ~FileSlice();
};

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::shared_ptr<FileSlice> file; // sent in place of `body` when set

    void setText(std::string text, std::string type = "text/plain; charset=utf-8")
    {
        body = std::move(text);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// "%41" -> "A"; with plusIsSpace, "+" -> " ". Malformed escapes stay as they are.
std::string DecodeUrl(std::string_view text, bool plusIsSpace);
// "a=1&b=x+y" -> {a: 1, b: "x y"}; pieces without a name are skipped.
void ParseQueryText(std::string_view text, std::multimap<std::string, std::string, std::less<>> &params);
// Splits a request target into its decoded path and its query parameters.
void ParseTarget(std::string_view target, HttpRequest &request);

} // namespace service
