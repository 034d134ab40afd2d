// Which numbered chat lines the simulated launchers sent, whether the service acknowledged each,
// and which each launcher read: a line acknowledged must be read by every launcher once, a line
// whose send failed by all of them or by none, never twice by one.
//
// Each launcher's entries are written only from its own event loop (its sends, and its reads
// of the lines of every sender); the summary is made after the loops have stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ChatLedger {
public:
    static constexpr int MostLinesPerSender = 8;

    explicit ChatLedger(int launchers);

    // The chat text of `sender`'s line number `number` (0 .. MostLinesPerSender - 1).
    static std::string Text(int sender, int number);

    enum class Outcome : std::uint8_t { NotSent, Acknowledged, Failed };
    // `counted`: the line was sent while every launcher was in (the measured window), so
    // every one of them must read it.
    void sent(int sender, int number, Outcome outcome, bool counted);
    // The lines of a reply to a poll or a send of `reader`.
    void read(int reader, std::string_view lines);
    // A poll or send of `reader` got no reply or an error one: lines the service took as read
    // for it may have been in a reply that never arrived.
    void replyFailed(int reader);

    struct Summary {
        long acknowledged = 0, failed = 0;     // counted lines
        long expectedReads = 0, reads = 0;     // of the acknowledged lines
        long readTwice = 0;                    // of any line, by one launcher
        long failedReadByAll = 0, failedReadByNone = 0, failedReadBySome = 0;
        long readersMissing = 0;              // launchers that missed an acknowledged line
        long readersMissingAfterFailure = 0;  // of those, the ones with a failed chat reply
    };
    Summary summary() const;

private:
    int launchers_;
    std::vector<Outcome> outcomes_;        // [sender * MostLinesPerSender + number]
    std::vector<bool> counted_;            // the same index
    std::vector<std::uint8_t> readBits_;   // [reader * launchers + sender], bit `number`
    std::vector<long> readTwice_;          // per reader
    std::vector<bool> replyFailed_;        // per reader
};
