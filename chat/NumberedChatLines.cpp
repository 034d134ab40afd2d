#include "chat/NumberedChatLines.h"

#include <charconv>

namespace {

constexpr char NumberEnd = '\t';

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::optional<std::int64_t> ReadShownUpTo(std::string_view value)
{
    std::int64_t number = 0;
    if (!AllDigits(value))
        return std::nullopt;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

void AppendNumberedLine(std::string &reply, std::int64_t number, std::string_view line)
{
    if (!reply.empty())
        reply += '\n';
    reply += std::to_string(number);
    reply += NumberEnd;
    reply += line;
}

std::vector<ReplyLine> SplitReplyLines(std::string_view reply)
{
    std::vector<ReplyLine> lines;
    if (reply.empty())
        return lines;
    while (true) {
        const std::size_t feed = reply.find('\n');
        const std::string_view line = reply.substr(0, feed);
        const std::size_t tab = line.find(NumberEnd);
        const auto number = tab == std::string_view::npos ? std::nullopt : ReadShownUpTo(line.substr(0, tab));
        lines.push_back(number ? ReplyLine{number, line.substr(tab + 1)} : ReplyLine{std::nullopt, line});
        if (feed == std::string_view::npos)
            return lines;
        reply.remove_prefix(feed + 1);
    }
}

std::string ShownChatLines::take(std::string_view reply)
{
    std::string shown;
    bool first = true;
    for (const ReplyLine &line : SplitReplyLines(reply)) {
        if (line.number) {
            if (*line.number <= lastShown_)
                continue;
            lastShown_ = *line.number;
        }
        if (!first)
            shown += '\n';
        shown += line.text;
        first = false;
    }
    return shown;
}
