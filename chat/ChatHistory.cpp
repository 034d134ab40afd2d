#include "chat/ChatHistory.h"

void ChatInputHistory::beginInput()
{
    m_entries[0].clear();
    m_index = 0;
}

void ChatInputHistory::record(const QString &line)
{
    for (int i = Size - 1; i >= 2; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[1] = line;
    m_entries[0].clear();
}

std::optional<QString> ChatInputHistory::stepOlder()
{
    if (m_index >= Size - 1)
        return std::nullopt;
    ++m_index;
    return m_entries[m_index];
}

std::optional<QString> ChatInputHistory::stepNewer()
{
    if (m_index == 0)
        return std::nullopt;
    --m_index;
    return m_entries[m_index];
}
