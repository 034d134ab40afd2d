/*
 * Turns a request's target and form text into a decoded path and parameters, and looks values up
 * in the result. Text is split at '?', '&' and '=' before its pieces are decoded, so an escaped
 * separator such as "%26" stays part of a value.
 */
#include "service/HttpMessage.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace service {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

std::string HttpRequest::param(std::string_view name) const
{
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : headers)
        if (SameNameIgnoringCase(key, name))
            return value;
    return {};
}

FileSlice::~FileSlice()
{
    if (fd >= 0)
        ::close(fd);
}

std::string DecodeUrl(std::string_view text, bool plusIsSpace)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The length check comes first so that both digits exist before they are read; "%4" at the
        // end is copied as it is. "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded.push_back(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            decoded.push_back(' ');
        } else {
            decoded.push_back(c);
        }
    }
    return decoded;
}

void ParseQueryText(std::string_view text, std::multimap<std::string, std::string, std::less<>> &params)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further '&' the piece runs to the end of the text, and `start` then moves past
        // the size, which ends the loop.
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        // Without '=' the whole piece is the name and its value is empty. Only the first '='
        // splits, so "a=b=c" gives a the value "b=c".
        const std::string_view name = piece.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
        if (!name.empty())
            params.emplace(DecodeUrl(name, true), DecodeUrl(value, true));
        start = end + 1;
    }
}

void ParseTarget(std::string_view target, HttpRequest &request)
{
    const std::size_t question = target.find('?');
    // Without a '?' the position is npos, and substr takes the whole target as the path.
    request.path = DecodeUrl(target.substr(0, question), false);
    if (question != std::string_view::npos)
        ParseQueryText(target.substr(question + 1), request.params);
}

} // namespace service
