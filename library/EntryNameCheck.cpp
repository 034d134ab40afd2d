#include "library/EntryNameCheck.h"

namespace {
constexpr std::size_t MaxNameBytes = 4096;
} // namespace

std::optional<QString> RefuseEntryName(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameBytes)
        return QStringLiteral("its name is empty or longer than %1 bytes").arg(MaxNameBytes);
    if (name.front() == '/')
        return QStringLiteral("its name is an absolute path");
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return QStringLiteral("its name holds a control character");
        if (c == '\\')
            return QStringLiteral("its name holds a backslash");
        if (c == ':')
            return QStringLiteral("its name holds a colon");
    }
    std::string_view rest = name;
    if (rest.back() == '/')
        rest.remove_suffix(1); // a folder entry
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..")
            return QStringLiteral("its name has an empty, \".\" or \"..\" component");
        if (slash == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(slash + 1);
    }
}

std::optional<std::string_view> NameInsideAnotherName(const std::unordered_set<std::string_view> &names)
{
    for (std::string_view name : names)
        for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1))
            if (names.count(name.substr(0, slash)))
                return name;
    return std::nullopt;
}
