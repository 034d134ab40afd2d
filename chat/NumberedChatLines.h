// Chat lines with their numbers, for launchers that acknowledge what they have shown.
//
// Such a launcher sends, with every chat request, the number of the last line it has shown in
// the field "shownupto" ("0" before it has shown any). The service then counts as read only the
// lines up to that number, and its reply starts each line with the line's number and a tab:
//   "17\t[Global] ann: hi\n18\t* You joined channel dev."
// A reply lost on its way (an instance killed after reading the lines) is therefore answered
// again by the next request, and the launcher drops the lines it has already shown. A request
// without the field is read as before: its reply's lines count as read and carry no numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view ShownUpToField = "shownupto";

// The field's value: decimal digits of a number from 0 up; anything else is no value.
std::optional<std::int64_t> ReadShownUpTo(std::string_view value);

// Adds one numbered line to a reply, after a line feed unless the reply is still empty.
void AppendNumberedLine(std::string &reply, std::int64_t number, std::string_view line);

struct ReplyLine {
    std::optional<std::int64_t> number; // none for a line without the number in front
    std::string_view text;
};
// The reply's lines (split at line feeds, empty ones kept), each with its number when it
// starts with one.
std::vector<ReplyLine> SplitReplyLines(std::string_view reply);

// What a launcher shows of its replies: each numbered line once. Lines without a number (an
// error page, a service that does not number) are always shown.
class ShownChatLines {
public:
    // The number to acknowledge.
    std::int64_t lastShown() const { return lastShown_; }
    // The reply's lines not shown before, joined by line feeds, without their numbers.
    std::string take(std::string_view reply);
    // A new session: its lines are numbered afresh.
    void reset() { lastShown_ = 0; }

private:
    std::int64_t lastShown_ = 0;
};
