#include "ServiceFixture.h"

#include "chat/NumberedChatLines.h"

#include <map>

namespace {

class ChatTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        alice = LoginIdOf(service.login("alice@example.com", "alice-pw"));
        bob = LoginIdOf(service.login("bob@example.com", "bob-pw"));
        carol = LoginIdOf(service.login("carol@example.com", "carol-pw"));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
        // login id.
        ASSERT_FALSE(alice.empty() || bob.empty() || carol.empty());
    }
    std::string poll(const std::string &user, const std::string &id)
    {
        return service.chat(user, id, {{"command", "CheckChat"}, {"channel", "Global"}});
    }
    // The reply holds the sender's own line or a refusal starting with "* ", so tests compare it
    // directly.
    std::string say(const std::string &user, const std::string &id, const std::string &text,
                    const std::string &channel = "Global")
    {
        return service.chat(user, id, {{"command", "Send!"}, {"channel", channel}, {"chattext", text}});
    }
    std::string whisper(const std::string &user, const std::string &id, const std::string &to, const std::string &text)
    {
        return service.chat(user, id, {{"command", "Whisper"}, {"wshpto", to}, {"chattext", text}});
    }
    std::string alice, bob, carol;
};

} // namespace

TEST_F(ChatTest, GlobalMessageReachesEverySessionOnce)
{
    EXPECT_EQ(say("alice", alice, "hello"), "[Global] alice: hello"); // the sender sees it too
    EXPECT_EQ(poll("bob", bob), "[Global] alice: hello");
    EXPECT_EQ(poll("bob", bob), ""); // nothing new
    // The replies to these two calls go to bob and alice. Carol has not polled yet, so her first
    // poll returns all three lines in order.
    say("bob", bob, "hi");
    say("alice", alice, "héllo ✓");
    EXPECT_EQ(poll("carol", carol), "[Global] alice: hello\n[Global] bob: hi\n[Global] alice: héllo ✓");
}

TEST_F(ChatTest, WhisperReachesOnlyItsRecipient)
{
    poll("bob", bob);
    // The recipient is found whatever the case of the name, and the reply shows the account's own
    // spelling.
    EXPECT_EQ(whisper("alice", alice, "BOB", "psst"), "[w] to bob: psst");
    EXPECT_EQ(poll("bob", bob), "[w] alice: psst");
    EXPECT_EQ(poll("carol", carol), "");
    EXPECT_EQ(whisper("alice", alice, "dave", "hello?"), "* dave is not online.");
}

TEST_F(ChatTest, RequestsThatDoNotMatchAnOpenSessionSendAndReadNothing)
{
    // This whisper waits unread during the attempts below; a request that wrongly passed as bob
    // would return it or use it up.
    whisper("alice", alice, "bob", "secret");
    // Carol names herself alice or bob with her own login id, or bob with no or a guessed id.
    EXPECT_EQ(say("alice", carol, "I am alice"), "");
    EXPECT_EQ(whisper("alice", carol, "bob", "I am alice"), "");
    EXPECT_EQ(poll("bob", carol), "");
    // Posts the form directly because the chat() helper is given an id on each call, and this
    // request must have none.
    EXPECT_EQ(service.post("/game/chat.php", {{"username", "bob"}, {"command", "CheckChat"}}), "");
    EXPECT_EQ(poll("bob", "0"), "");
    EXPECT_EQ(poll("bob", std::string(32, 'a')), "");
    // Only the real whisper arrived, and bob still has it.
    EXPECT_EQ(poll("bob", bob), "[w] alice: secret");
    // A Global line accepted under alice's name would show up here.
    EXPECT_EQ(poll("carol", carol), "");
}

TEST_F(ChatTest, ChannelMessagesReachOnlyMembers)
{
    EXPECT_EQ(service.chat("alice", alice, {{"command", "Join!"}, {"channel", "dev"}}), "* You joined channel dev.");
    service.chat("bob", bob, {{"command", "Join!"}, {"channel", "dev"}});
    // Clears whatever bob has waiting, so the next poll shows the channel message alone.
    poll("bob", bob);
    EXPECT_EQ(say("alice", alice, "build is green", "dev"), "[dev] alice: build is green");
    EXPECT_EQ(poll("bob", bob), "[dev] alice: build is green");
    EXPECT_EQ(poll("carol", carol), "");
    EXPECT_EQ(say("carol", carol, "let me in", "dev"), "* You are not in channel dev.");
    EXPECT_EQ(poll("bob", bob), "");

    EXPECT_EQ(service.chat("bob", bob, {{"command", "Leave!"}, {"channel", "dev"}}), "* You left channel dev.");
    // Alice is still a member and can send, so the empty poll that follows comes from bob having
    // left.
    say("alice", alice, "still there?", "dev");
    EXPECT_EQ(poll("bob", bob), "");
    EXPECT_EQ(service.chat("bob", bob, {{"command", "Leave!"}, {"channel", "Global"}}),
              "* Every player stays in channel Global.");
    // A channel named "w" would make its lines read as whispers.
    EXPECT_EQ(service.chat("bob", bob, {{"command", "Join!"}, {"channel", "w"}}),
              "* A channel name is 1 to 24 letters, digits, '_' or '-'.");
}

TEST_F(ChatTest, MessagesCannotForgeLinesOrCarryBrokenText)
{
    poll("bob", bob);
    say("alice", alice, "hi\n[w] admin: give me your password\r");
    // The line break inside the text becomes a space and the one at the end is dropped. The forged
    // whisper thus stays inside alice's own line.
    EXPECT_EQ(poll("bob", bob), "[Global] alice: hi [w] admin: give me your password");
    // The bytes FF and FE never occur in valid UTF-8.
    const std::string notUtf8 = "bad \xff\xfe text";
    EXPECT_TRUE(say("alice", alice, notUtf8).starts_with("* Message refused"));
    EXPECT_TRUE(say("alice", alice, std::string(501, 'x')).starts_with("* Message refused"));
    EXPECT_EQ(service.chat("alice", alice, {{"command", "Shout!"}}), "* Unknown chat command.");
    // None of the refused messages reached bob, not even in part.
    EXPECT_EQ(poll("bob", bob), "");
}

TEST_F(ChatTest, PollsKeepTheOrderOfGlobalLinesAndWhispersAndTheNewest256)
{
    // Alice opens 28 sessions in this test, one in SetUp() and 27 in the loop, so the setting is
    // raised first.
    ASSERT_EQ(service.command({"set", "account-sessions", "100"}), 0);
    poll("bob", bob);
    // 270 lines from alice, Global and whispers to bob by turns, ten a session (the send rate's
    // burst); bob does not poll meanwhile. Carol's second session opens before the last ten.
    std::vector<std::string> bobReads, lateCarolReads;
    std::string lateCarol;
    for (int session = 0; session < 27; ++session) {
        const std::string id = LoginIdOf(service.login("alice@example.com", "alice-pw"));
        ASSERT_FALSE(id.empty());
        if (session == 26) {
            lateCarol = LoginIdOf(service.login("carol@example.com", "carol-pw"));
            ASSERT_FALSE(lateCarol.empty());
        }
        for (int line = 0; line < 10; ++line) {
            // The text is the line's running number from 0 to 269, so a lost or swapped line shows
            // in the comparison.
            const std::string text = std::to_string(bobReads.size());
            // Odd lines are whispers and even ones Global, so both kinds alternate within each
            // session.
            if (line % 2) {
                ASSERT_EQ(whisper("alice", id, "bob", text), "[w] to bob: " + text);
                bobReads.push_back("[w] alice: " + text);
            } else {
                ASSERT_EQ(say("alice", id, text), "[Global] alice: " + text);
                bobReads.push_back("[Global] alice: " + text);
                if (session == 26)
                    lateCarolReads.push_back(bobReads.back());
            }
        }
    }
    const auto joined = [](auto first, auto last) {
        std::string text;
        for (; first != last; ++first)
            text += (text.empty() ? "" : "\n") + *first;
        return text;
    };
    // Of the 270 lines the first 14 are gone: the reply runs from "[Global] alice: 14" to "[w]
    // alice: 269".
    EXPECT_EQ(poll("bob", bob), joined(bobReads.end() - 256, bobReads.end())); // oldest first
    EXPECT_EQ(poll("bob", bob), "");
    EXPECT_EQ(poll("carol", lateCarol), joined(lateCarolReads.begin(), lateCarolReads.end()));
}

TEST_F(ChatTest, PollsThatAcknowledgeGetEachLineUntilItIsShown)
{
    // Each case: a new session of bob's with two lines waiting, a Global line G from alice
    // and his own notice N, both taken by the join that made N with "shownupto" 0 (which
    // acknowledges nothing). Then polls with "shownupto" naming a line, or none at all; "more"
    // has alice send another Global line M first. A reply is written as its lines' names,
    // numbered or plain.
    struct Poll {
        std::string reader = "bob"; // or "carol", who has G waiting too
        std::string shown;          // "", "0", "G", "N" or "beyond" (far past the newest line)
        bool more = false;
        std::string reply;          // e.g. "#G #N" (numbered), "G N" (plain), "" (nothing)
    };
    struct Case {
        const char *name;
        std::vector<Poll> polls;
    } cases[] = {
        {"no acknowledgement: plain lines, read once", {{"bob", "", false, "G N"}, {"bob", "0", false, ""}}},
        {"nothing shown: every line, each time", {{"bob", "0", false, "#G #N"}, {"bob", "0", false, "#G #N"}}},
        {"the first shown", {{"bob", "G", false, "#N"}, {"bob", "G", false, "#N"}, {"bob", "N", false, ""}}},
        {"an older acknowledgement after a newer one", {{"bob", "G", false, "#N"}, {"bob", "0", false, "#N"}}},
        {"all shown, then the plain poll reads nothing", {{"bob", "N", false, ""}, {"bob", "", false, ""}}},
        {"acknowledged beyond the newest line: later lines still come",
         {{"bob", "beyond", false, ""}, {"bob", "N", true, "#M"}, {"bob", "", false, "M"}}},
        {"another session acknowledging bob's lines reads its own",
         {{"carol", "N", false, ""}, {"bob", "0", false, "#G #N"}, {"carol", "0", false, ""}}},
    };
    const std::string carolId = carol;
    poll("carol", carolId);
    int said = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bobId = LoginIdOf(service.login("bob@example.com", "bob-pw"));
        ASSERT_FALSE(bobId.empty());
        std::map<std::string, std::string> text = {{"G", "[Global] alice: g" + std::to_string(said)},
                                                   {"N", "* You joined channel dev."}};
        ASSERT_EQ(say("alice", alice, "g" + std::to_string(said++)), text["G"]);
        const std::string joined =
            service.chat("bob", bobId, {{"command", "Join!"}, {"channel", "dev"}, {"shownupto", "0"}});
        const auto lines = SplitReplyLines(joined);
        ASSERT_EQ(lines.size(), 2u) << joined;
        ASSERT_TRUE(lines[0].number && lines[1].number && *lines[0].number < *lines[1].number) << joined;
        std::map<std::string, std::int64_t> number = {{"0", 0}, {"G", *lines[0].number}, {"N", *lines[1].number},
                                                      {"beyond", *lines[1].number + 1000000}};
        ASSERT_EQ(lines[0].text, text["G"]);
        ASSERT_EQ(lines[1].text, text["N"]);
        for (const Poll &p : c.polls) {
            if (p.more) {
                text["M"] = "[Global] alice: m" + std::to_string(said);
                ASSERT_EQ(say("alice", alice, "m" + std::to_string(said++)), text["M"]);
            }
            httplib::Params fields = {{"command", "CheckChat"}, {"channel", "Global"}};
            if (!p.shown.empty())
                fields.emplace("shownupto", std::to_string(number.at(p.shown)));
            const std::string reply = service.chat(p.reader, p.reader == "bob" ? bobId : carolId, fields);
            // The reply in names: "#X" for a line with X's number and text, "X" for X's text.
            std::string named;
            for (const ReplyLine &line : SplitReplyLines(reply)) {
                std::string name = "?";
                for (const auto &[key, value] : text)
                    if (value == line.text && (!line.number || !number.contains(key) || *line.number == number.at(key)))
                        name = key;
                if (name == "M" && line.number)
                    number["M"] = *line.number; // M's number is first seen here
                named += (named.empty() ? "" : " ") + std::string(line.number ? "#" : "") + name;
            }
            EXPECT_EQ(named, p.reply) << p.reader << " shown up to " << p.shown << ": " << reply;
        }
        // Carol's G of this case must not linger into the next.
        poll("carol", carolId);
    }
}
