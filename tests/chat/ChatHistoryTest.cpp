/*
 * Checks the walk through earlier input lines: entry 1 is the newest, at most 19 can be reached,
 * and beginInput() starts the walk over.
 */
#include "chat/ChatHistory.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ChatHistory, UpWalksNineteenEntriesAndDownReturnsToTheEmptyLine)
{
    ChatInputHistory history;
    for (int i = 1; i <= 25; ++i)
        history.record(QString("line %1").arg(i));
    history.beginInput();
    EXPECT_EQ(history.entry(1), "line 25");
    // Of 25 lines the newest 19 are reachable: 25 - 19 + 1 = 7.
    EXPECT_EQ(history.entry(19), "line 7");

    for (int step = 1; step <= 19; ++step)
        EXPECT_EQ(history.olderEntry(), QString("line %1").arg(26 - step));
    EXPECT_EQ(history.ChatHistoryIndex(), 19);
    EXPECT_EQ(history.olderEntry(), std::nullopt); // "line 7" is the oldest kept

    for (int step = 18; step >= 1; --step)
        EXPECT_EQ(history.newerEntry(), QString("line %1").arg(25 - step + 1));
    // One step below the newest entry gives the empty line; only the step after that gives
    // nothing.
    EXPECT_EQ(history.newerEntry(), QString());
    EXPECT_EQ(history.newerEntry(), std::nullopt);
}

TEST(ChatHistory, TheWalkGoesOnThroughEmptyEntriesAndRestartsWithTheInput)
{
    ChatInputHistory history;
    history.record("first");
    history.record("second");
    history.beginInput();
    EXPECT_EQ(history.olderEntry(), "second");
    EXPECT_EQ(history.olderEntry(), "first");
    // Two lines are recorded, so entries 3 to 19 are empty yet still count as steps.
    for (int step = 3; step <= 19; ++step)
        EXPECT_EQ(history.olderEntry(), QString());
    EXPECT_EQ(history.olderEntry(), std::nullopt);

    history.record("third"); // running a line does not reset the walk...
    EXPECT_EQ(history.ChatHistoryIndex(), 19);
    history.beginInput(); // ...opening the input does
    EXPECT_EQ(history.olderEntry(), "third");
}
