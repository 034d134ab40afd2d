/*
 * Checks how a ChatInputHistory is walked: lines are recorded, beginInput comes before the walk,
 * then olderEntry and newerEntry move ChatHistoryIndex between 0, the empty line, and 19, while
 * entry reads by index with 1 as the newest.
 */
#include "chat/ChatHistory.h"

#include <gtest/gtest.h>

TEST(ChatInputHistory, WalksNineteenLinesAndBack)
{
    ChatInputHistory history;
    for (int i = 1; i <= 25; ++i)
        history.record(QStringLiteral("line %1").arg(i));
    history.beginInput();
    EXPECT_EQ(history.entry(1), QStringLiteral("line 25"));
    EXPECT_EQ(history.entry(19), QStringLiteral("line 7")); // the oldest kept
    QString shown;
    // Thirty steps overrun the 19 entries, so the surplus calls must leave both the index and the
    // last text shown unchanged.
    for (int step = 0; step < 30; ++step)
        if (const auto entry = history.olderEntry())
            shown = *entry;
    EXPECT_EQ(history.ChatHistoryIndex(), 19);
    EXPECT_EQ(shown, QStringLiteral("line 7"));
    for (int step = 0; step < 30; ++step)
        if (const auto entry = history.newerEntry())
            shown = *entry;
    EXPECT_EQ(history.ChatHistoryIndex(), 0);
    EXPECT_EQ(shown, QString()); // entry 0 is the empty line
    EXPECT_FALSE(history.newerEntry().has_value());
}

TEST(ChatInputHistory, WalkGoesPastTheLinesTyped)
{
    ChatInputHistory history;
    history.record(QStringLiteral("hello"));
    history.beginInput();
    EXPECT_EQ(history.olderEntry().value(), QStringLiteral("hello"));
    EXPECT_EQ(history.olderEntry().value(), QString()); // an empty entry, up to entry 19
    EXPECT_EQ(history.ChatHistoryIndex(), 2);
}
