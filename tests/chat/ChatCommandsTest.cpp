#include "chat/ChatCommands.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The chat fields after a poll: what a typed line starts from.
ChatRequestState AfterPoll()
{
    ChatRequestState chat;
    chat.ChatReady = true;
    chat.preparePoll();
    return chat;
}

// The request fields expected after a line ran; pending tells whether a command now waits to be
// sent.
struct Fields {
    const char *command, *channel, *text, *target;
    bool pending;
};

// These are the values AfterPoll() leaves, so a row that uses them says the line requested
// nothing.
const Fields Unchanged = {"CheckChat", "Global", "", "", false};

// An empty lines list means that the console gets no word, which is also what an unknown command
// yields.
struct CommandCase {
    const char *line;
    Fields fields;
    QStringList lines;
    bool clear;
};

} // namespace

TEST(RunChatCommand, EveryRowOfTheCommandTable)
{
    const QString version = QStringLiteral("Quorvel Version :  1.0.0.5");
    // Commands are case-sensitive, and a leading space turns one into a message. "/ver", "/?" and
    // "/clear" also match longer words, as "/clearall" shows. "/join" and "/leave" need a space
    // and a channel without spaces, though "/join " passes with an empty one. "/w" needs a second
    // space to end the target: "/w  x" has an empty target and the text "x", while "/w Ann" does
    // nothing.
    const CommandCase cases[] = {
        {"hello there", {"Send!", "Global", "hello there", "", true}, {}, false},
        {" /ver", {"Send!", "Global", " /ver", "", true}, {}, false},
        {"/ver", Unchanged, {version}, false},
        {"/version please", Unchanged, {version}, false},
        {"/VER", Unchanged, {}, false},
        {"/?", Unchanged, ChatHelpLines(), false},
        {"/?what", Unchanged, ChatHelpLines(), false},
        {"/clear", Unchanged, {}, true},
        {"/clearall", Unchanged, {}, true},
        {"/cls", Unchanged, {}, true},
        {"/Clear", Unchanged, {}, false},
        {"/join Lobby", {"Join!", "Lobby", "", "", true}, {}, false},
        {"/join ", {"Join!", "", "", "", true}, {}, false},
        {"/join a b", Unchanged, {}, false},
        {"/joinLobby", Unchanged, {}, false},
        {"/Join Lobby", Unchanged, {}, false},
        {"/leave Lobby", {"Leave!", "Lobby", "", "", true}, {}, false},
        {"/leave a b", Unchanged, {}, false},
        {"/leave", Unchanged, {}, false},
        {"/w Ann hi there", {"Whisper", "", "hi there", "Ann", true}, {}, false},
        {"/w  x", {"Whisper", "", "x", "", true}, {}, false},
        {"/w Ann ", {"Whisper", "", "", "Ann", true}, {}, false},
        {"/w Ann", Unchanged, {}, false},
        {"/w ", Unchanged, {}, false},
        {"/w", Unchanged, {}, false},
        {"/W Ann hi", Unchanged, {}, false},
        {"/dance", Unchanged, {}, false},
        {"/", Unchanged, {}, false},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh for each row: on a shared state, the second sending row would queue behind the
        // first and leave the checked fields as they were.
        ChatRequestState chat = AfterPoll();
        ChatInputHistory history;
        const ChatCommandResult result =
            RunChatCommand(QString::fromUtf8(c.line), chat, history, "1.0.0.5");
        EXPECT_EQ(result.linesToAdd, c.lines);
        EXPECT_EQ(result.clearConsole, c.clear);
        EXPECT_EQ(chat.ChatCommand, c.fields.command);
        EXPECT_EQ(chat.ChatChannel, c.fields.channel);
        EXPECT_EQ(chat.ChatText, c.fields.text);
        EXPECT_EQ(chat.WhisperTarget, c.fields.target);
        EXPECT_EQ(chat.ChatCommandPending, c.fields.pending);
        // Every non-empty line is recorded, those that did nothing too.
        EXPECT_EQ(history.entry(1), QString::fromUtf8(c.line));
    }
}

TEST(RunChatCommand, AnEmptyLineDoesNothingAndIsNotRecorded)
{
    ChatRequestState chat = AfterPoll();
    ChatInputHistory history;
    // Gives entry(1), the newest line, a known value that a recorded empty line would push back.
    history.record("earlier");
    const ChatCommandResult result = RunChatCommand("", chat, history, "1.0.0.5");
    EXPECT_TRUE(result.linesToAdd.isEmpty());
    EXPECT_FALSE(result.clearConsole);
    EXPECT_FALSE(chat.ChatCommandPending);
    EXPECT_EQ(history.entry(1), "earlier");
}

TEST(RunChatCommand, ARefusedJoinLeavesAWaitingMessageAlone)
{
    ChatRequestState chat = AfterPoll();
    ChatInputHistory history;
    RunChatCommand("hello", chat, history, "1.0.0.5");
    RunChatCommand("/join a b", chat, history, "1.0.0.5");
    EXPECT_EQ(chat.ChatCommand, "Send!");
    EXPECT_EQ(chat.ChatText, "hello");
    EXPECT_TRUE(chat.ChatCommandPending);

    // An accepted join waits behind the message instead of replacing it.
    RunChatCommand("/join Lobby", chat, history, "1.0.0.5");
    EXPECT_EQ(chat.ChatCommand, "Send!");
    EXPECT_EQ(chat.ChatText, "hello");
    // ASSERT stops the test here, since front() on an empty queue is undefined.
    ASSERT_EQ(chat.Waiting.size(), 1u);
    EXPECT_EQ(chat.Waiting.front().command, "Join!");
    EXPECT_EQ(chat.Waiting.front().channel, "Lobby");
    EXPECT_EQ(chat.Waiting.front().text, "");
}

TEST(RunChatCommand, ALineBeyondTheWaitingLimitIsDroppedWithAWord)
{
    ChatRequestState chat = AfterPoll();
    ChatInputHistory history;
    RunChatCommand("pending", chat, history, "1.0.0.5");
    for (std::size_t i = 0; i < ChatRequestState::WaitingLimit; ++i)
        EXPECT_TRUE(RunChatCommand(QString::number(i), chat, history, "1.0.0.5").linesToAdd.isEmpty());
    const ChatCommandResult dropped = RunChatCommand("one too many", chat, history, "1.0.0.5");
    EXPECT_EQ(dropped.linesToAdd, QStringList{ChatQueueFullText.text()});
    EXPECT_EQ(chat.Waiting.size(), ChatRequestState::WaitingLimit);
    EXPECT_EQ(chat.Waiting.back().text, QString::number(ChatRequestState::WaitingLimit - 1));
}

TEST(ChatHelpLines, ByteForByte)
{
    const QStringList help = ChatHelpLines();
    ASSERT_EQ(help.size(), 3);
    // The arrows start after 31, 21 and 30 characters, so the padding is not equal by count and
    // each line has its own number of spaces.
    EXPECT_EQ(help[0], "/ver" + QString(27, ' ') + "-> Quorvel Version");
    EXPECT_EQ(help[1], "/w User Message" + QString(6, ' ') + "-> Sends private message to User");
    EXPECT_EQ(help[2], "/clear" + QString(24, ' ') + "-> Clears chat window.");
}
