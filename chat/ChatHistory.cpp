/*
 * Keeps typed lines in a fixed array and walks through them with one index, which only beginInput
 * resets.
 */
#include "chat/ChatHistory.h"

#include <algorithm>

void ChatHistory::beginInput()
{
    m_entries[0].clear();
    m_index = 0;
}

void ChatHistory::record(const QString &line)
{
    // Moves entries 1..18 to 2..19, starting from the back because the ranges overlap.
    std::move_backward(m_entries.begin() + 1, m_entries.end() - 1, m_entries.end());
    m_entries[1] = line;
    m_entries[0].clear();
}

std::optional<QString> ChatHistory::olderEntry()
{
    if (m_index >= LastEntry)
        return std::nullopt;
    ++m_index;
    return m_entries[m_index];
}

std::optional<QString> ChatHistory::newerEntry()
{
    if (m_index == 0)
        return std::nullopt;
    --m_index;
    return m_entries[m_index];
}
