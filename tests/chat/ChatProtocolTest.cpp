#include "chat/ChatReply.h"
#include "chat/ChatRequestState.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The fields a request would carry, as name=value texts in order.
QStringList Sent(const std::optional<FormFields> &fields)
{
    // A refused request gives an empty list, so comparing it with expected fields fails the test
    // instead of reading an empty optional.
    QStringList sent;
    if (!fields)
        return sent;
    for (const FormField &field : *fields)
        if (!field.value.isEmpty())
            sent << field.name + "=" + field.value;
    return sent;
}

struct ChatProtocolTest : ::testing::Test {
    ChatRequestState chat;
    std::optional<FormFields> send() { return chat.takeRequest(true, "Bob", "42"); }
};

} // namespace

TEST_F(ChatProtocolTest, LoginJoinsGlobalThenPolls)
{
    chat.prepareJoinAfterLogin();
    chat.preparePoll(); // the join is pending: the poll step leaves it
    EXPECT_EQ(Sent(send()),
              (QStringList{"username=Bob", "command=Join!", "channel=Global", "loginid=42", "shownupto=0"}));

    chat.requestEnded();
    chat.preparePoll();
    EXPECT_EQ(Sent(send()),
              (QStringList{"username=Bob", "command=CheckChat", "channel=Global", "loginid=42", "shownupto=0"}));
}

TEST_F(ChatProtocolTest, OneRequestOutstandingAndNothingWhileLoggedOutOrStopped)
{
    EXPECT_FALSE(send().has_value()); // not ready before a login
    chat.prepareJoinAfterLogin();
    // The refusal while logged out must not use up the prepared join: the next line still expects
    // to get it.
    EXPECT_FALSE(chat.takeRequest(false, "Bob", "42").has_value());
    ASSERT_TRUE(send().has_value());
    chat.preparePoll();
    EXPECT_FALSE(send().has_value()); // the first is still outstanding
    chat.requestEnded();
    // No new preparePoll() comes first: the poll prepared while the join was outstanding has to
    // survive the refused send().
    EXPECT_TRUE(send().has_value());
    chat.requestEnded();
    chat.stop();
    chat.preparePoll();
    EXPECT_FALSE(send().has_value());
}

TEST_F(ChatProtocolTest, CommandsWaitForTheOutstandingRequestAndGoOutInOrder)
{
    chat.prepareJoinAfterLogin();
    ASSERT_TRUE(send().has_value());

    // A message and a join typed while the join of "Global" is outstanding.
    ASSERT_TRUE(chat.queueCommand({"Send!", "Global", "hello", ""}));
    ASSERT_TRUE(chat.queueCommand({"Join!", "Lobby", "", ""}));
    chat.preparePoll();
    EXPECT_FALSE(send().has_value());

    const QStringList expected[] = {
        {"username=Bob", "command=Send!", "channel=Global", "chattext=hello", "loginid=42", "shownupto=0"},
        {"username=Bob", "command=Join!", "channel=Lobby", "loginid=42", "shownupto=0"},
        {"username=Bob", "command=CheckChat", "channel=Global", "loginid=42", "shownupto=0"},
    };
    for (const QStringList &request : expected) {
        chat.requestEnded();
        chat.preparePoll();
        EXPECT_EQ(Sent(send()), request);
    }
    EXPECT_FALSE(chat.ChatCommandPending);
}

TEST_F(ChatProtocolTest, LogoutAndANewLoginForgetWaitingCommands)
{
    chat.prepareJoinAfterLogin();
    ASSERT_TRUE(chat.queueCommand({"Send!", "Global", "typed before the logout", ""}));
    chat.stop();
    EXPECT_TRUE(chat.Waiting.empty());
    // Queueing is accepted even after stop(), so the next login has to clear the list again, or
    // old text would follow its join.
    ASSERT_TRUE(chat.queueCommand({"Send!", "Global", "typed while the join waits", ""}));
    chat.prepareJoinAfterLogin();
    EXPECT_TRUE(chat.Waiting.empty());
    EXPECT_EQ(chat.ChatCommand, "Join!");
}

TEST(ChatRequestFields, OrderAndEmptyFieldsLeftOut)
{
    ChatRequestState whisper;
    whisper.ChatCommand = "Whisper";
    whisper.ChatText = "a+b & c";
    whisper.WhisperTarget = "Ann";
    EXPECT_EQ(EncodeFormBody(ChatRequestFields(whisper, "Bob", "42")),
              "username=Bob&command=Whisper&chattext=a%2Bb%20%26%20c&wshpto=Ann&loginid=42&shownupto=0");
}

TEST(ReadChatReply, SoundAndText)
{
    struct Case {
        QByteArray body;
        bool show;
        ChatSound sound;
    } cases[] = {
        {"", false, ChatSound::None},
        {"[w]", true, ChatSound::Whisper},
        {"Ann: hi [w]", true, ChatSound::Whisper},
        {"[w] Ann: psst", true, ChatSound::Whisper},
        {"Ann: [W] is not a whisper", true, ChatSound::Message},
        {"Ann: hello", true, ChatSound::Message},
    };
    // The marker counts anywhere in the body but only in lower case, and it stays in the text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        const ChatReplyLine line = ReadChatReply(c.body);
        EXPECT_EQ(line.show, c.show);
        EXPECT_EQ(line.sound, c.sound);
        EXPECT_EQ(line.text, QString::fromUtf8(c.body));
    }
    EXPECT_EQ(ReadChatReply("Zo\xc3\xab \xe2\x9c\x93").text, QString::fromUtf8("Zoë ✓"));
    // Bytes that are not UTF-8 still make a line (with replacement characters).
    const ChatReplyLine bad = ReadChatReply("caf\xe9");
    EXPECT_TRUE(bad.show);
    // 0xE9 opens a three-byte UTF-8 sequence that never continues, so it becomes one replacement
    // character.
    EXPECT_EQ(bad.text, QString("caf") + QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(ChatServerUnreachableText, QLatin1StringView("Can't reach the chat server !"));
}

TEST_F(ChatProtocolTest, NumberedLinesAreShownOnceAndAcknowledged)
{
    chat.prepareJoinAfterLogin();
    // Replies in the order they arrive, what each shows (nothing: "") and what the next
    // request then acknowledges.
    struct Case {
        QByteArray reply;
        QString shown;
        QString acknowledged;
    } cases[] = {
        {"5\t[Global] Ann: hi\n6\t* You joined channel dev.", "[Global] Ann: hi\n* You joined channel dev.", "6"},
        {"5\t[Global] Ann: hi\n6\t* You joined channel dev.", "", "6"}, // the same reply again
        {"6\t* You joined channel dev.\n7\t[w] Ann: psst", "[w] Ann: psst", "7"},
        {"5\t[Global] Ann: hi", "", "7"},                                     // a late reply
        {"<html>502 Bad Gateway</html>", "<html>502 Bad Gateway</html>", "7"}, // not numbered: shown
        {"", "", "7"},
        {"9\t[Global] Ann: 3\t4\n12\t[Global] Ann: 12", "[Global] Ann: 3\t4\n[Global] Ann: 12", "12"},
        {"x1\t[Global] Ann: no number", "x1\t[Global] Ann: no number", "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const ChatReplyLine line = chat.readReply(c.reply);
        EXPECT_EQ(line.show, !c.shown.isEmpty());
        EXPECT_EQ(line.text, c.shown);
        chat.requestEnded();
        chat.preparePoll();
        EXPECT_TRUE(Sent(send()).contains("shownupto=" + c.acknowledged));
    }
    // A new session numbers its lines afresh.
    chat.prepareJoinAfterLogin();
    EXPECT_TRUE(Sent(send()).contains("shownupto=0"));
    EXPECT_EQ(chat.readReply("2\t[Global] Ann: again").text, "[Global] Ann: again");
}

TEST(ReadShownUpTo, OnlyDecimalNumbersFromZero)
{
    const struct {
        std::string_view value;
        std::optional<std::int64_t> number;
    } cases[] = {
        {"0", 0},     {"17", 17},        {"007", 7},      {"", std::nullopt},
        {"-1", std::nullopt}, {"+1", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
        {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadShownUpTo(c.value), c.number) << c.value;
}
