// The lines typed into the chat input: entry 0 is the line being typed (empty), entries 1..19
// the lines sent, newest first. The arrow keys walk through them.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class ChatInputHistory {
public:
    static constexpr int Size = 20;

    // Opening the input: entry 0 empty, the walk back at entry 0.
    void beginInput();
    // A line ran: it becomes entry 1, the oldest entry is dropped.
    void record(const QString &line);
    // Up arrow: one entry older (up to entry 19, also past the lines actually typed).
    std::optional<QString> stepOlder();
    // Down arrow: one entry newer, down to entry 0.
    std::optional<QString> stepNewer();

    const QString &entry(int i) const { return m_entries.at(std::size_t(i)); }
    std::uint16_t index() const { return m_index; }

private:
    std::array<QString, Size> m_entries;
    std::uint16_t m_index = 0;
};
