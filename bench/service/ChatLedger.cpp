#include "ChatLedger.h"

#include <charconv>

namespace {

constexpr std::string_view Mark = ": ledger ";

// "[Global] player7: ledger 123 4" -> sender 123, number 4.
bool ParseLine(std::string_view line, int &sender, int &number)
{
    const auto at = line.find(Mark);
    if (at == std::string_view::npos)
        return false;
    const char *begin = line.data() + at + Mark.size(), *end = line.data() + line.size();
    auto [afterSender, error] = std::from_chars(begin, end, sender);
    if (error != std::errc() || afterSender == end || *afterSender != ' ')
        return false;
    auto [afterNumber, error2] = std::from_chars(afterSender + 1, end, number);
    return error2 == std::errc() && afterNumber == end && number >= 0 && number < ChatLedger::MostLinesPerSender;
}

} // namespace

ChatLedger::ChatLedger(int launchers)
    : launchers_(launchers), outcomes_(std::size_t(launchers) * MostLinesPerSender, Outcome::NotSent),
      counted_(outcomes_.size(), false), readBits_(std::size_t(launchers) * std::size_t(launchers), 0),
      readTwice_(std::size_t(launchers), 0), replyFailed_(std::size_t(launchers), false)
{
}

std::string ChatLedger::Text(int sender, int number)
{
    return std::string(Mark.substr(2)) + std::to_string(sender) + " " + std::to_string(number);
}

void ChatLedger::sent(int sender, int number, Outcome outcome, bool counted)
{
    const std::size_t index = std::size_t(sender) * MostLinesPerSender + std::size_t(number);
    outcomes_[index] = outcome;
    counted_[index] = counted;
}

void ChatLedger::read(int reader, std::string_view lines)
{
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        int sender = 0, number = 0;
        if (!ParseLine(line, sender, number) || sender < 0 || sender >= launchers_)
            continue;
        std::uint8_t &bits = readBits_[std::size_t(reader) * std::size_t(launchers_) + std::size_t(sender)];
        const auto bit = std::uint8_t(1u << number);
        if (bits & bit)
            ++readTwice_[std::size_t(reader)];
        bits |= bit;
    }
}

void ChatLedger::replyFailed(int reader)
{
    replyFailed_[std::size_t(reader)] = true;
}

ChatLedger::Summary ChatLedger::summary() const
{
    Summary summary;
    std::vector<bool> missing(std::size_t(launchers_), false);
    for (const long twice : readTwice_)
        summary.readTwice += twice;
    for (int sender = 0; sender < launchers_; ++sender) {
        for (int number = 0; number < MostLinesPerSender; ++number) {
            const std::size_t index = std::size_t(sender) * MostLinesPerSender + std::size_t(number);
            if (!counted_[index] || outcomes_[index] == Outcome::NotSent)
                continue;
            long readers = 0;
            for (int reader = 0; reader < launchers_; ++reader) {
                const bool read =
                    (readBits_[std::size_t(reader) * std::size_t(launchers_) + std::size_t(sender)] >> number) & 1;
                readers += read;
                if (!read && outcomes_[index] == Outcome::Acknowledged)
                    missing[std::size_t(reader)] = true;
            }
            if (outcomes_[index] == Outcome::Acknowledged) {
                ++summary.acknowledged;
                summary.expectedReads += launchers_;
                summary.reads += readers;
            } else {
                ++summary.failed;
                (readers == launchers_ ? summary.failedReadByAll
                 : readers == 0        ? summary.failedReadByNone
                                       : summary.failedReadBySome)++;
            }
        }
    }
    for (std::size_t reader = 0; reader < missing.size(); ++reader) {
        summary.readersMissing += missing[reader];
        summary.readersMissingAfterFailure += missing[reader] && replyFailed_[reader];
    }
    return summary;
}
