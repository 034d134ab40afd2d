#include "updates/VersionNumbers.h"

#include <charconv>

std::optional<VersionNumbers> ParseGameVersion(std::string_view text)
{
    VersionNumbers version{};
    std::size_t start = 0;
    for (std::size_t part = 0; part < version.size(); ++part) {
        const std::size_t dot = part + 1 < version.size() ? text.find('.', start) : text.size();
        if (dot == std::string_view::npos)
            return std::nullopt;
        const std::string_view digits = text.substr(start, dot - start);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || digits.size() > 5 || error != std::errc() || end != digits.data() + digits.size()
            || value > 65535)
            return std::nullopt;
        version[part] = std::uint16_t(value);
        start = dot + 1;
    }
    return version;
}
