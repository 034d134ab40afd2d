// The lines typed into the chat input, for the up and down arrows.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class ChatHistory {
public:
    static constexpr int EntryCount = 20; // entry 0 is the empty current line
    static constexpr std::uint16_t LastEntry = EntryCount - 1;

    // Opening the input: entry 0 empty, the walk starts at 0.
    void beginInput();
    // Newest line into entry 1, the others one further back, the oldest dropped.
    void record(const QString &line);
    // Up arrow: the next older entry, or nothing at entry 19. Empty entries count too.
    std::optional<QString> olderEntry();
    // Down arrow: the next newer entry, or nothing at entry 0.
    std::optional<QString> newerEntry();

    const QString &entry(int index) const { return m_entries[index]; }
    std::uint16_t ChatHistoryIndex() const { return m_index; }

private:
    std::array<QString, EntryCount> m_entries;
    std::uint16_t m_index = 0;
};
