// Password scrambling: reference vectors, the round trip, and the documented quirks.
#include "session/Scramble.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Checks ScrambleText and UnscrambleText against fixed vectors, then by random round trips, on the
// one pair of characters that scrambles alike, and for the repeating key. The tests keep no state
// between them, so their order does not matter.
const QByteArray BuildKey = "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&";
}

TEST(Scramble, ReferenceVectors)
{
    struct Vector {
        QByteArray text, key, scrambled;
    };
    // The vectors fit key minus text plus 125, less 94 when that exceeds 126: "Z" (90) under "~"
    // (126) gives 161, then 67, which is "C".
    const Vector vectors[] = {
        {"hunter2", BuildKey, "f~F,%]}"},
        {"Pass word~!", "!!!!", "N=++~'/,: }"},
        {"abcdefghij", "ab", "}}{{yywwuu"}, // the key repeats, first character first
        {"Z", "~", "C"},
        {"", BuildKey, ""},
    };
    for (const Vector &v : vectors) {
        EXPECT_EQ(ScrambleText(v.text, v.key), v.scrambled) << v.text.constData();
        EXPECT_EQ(UnscrambleText(v.scrambled, v.key), v.text) << v.text.constData();
    }
}

TEST(Scramble, RoundTripsEveryPrintableCharacterAndStaysPrintable)
{
    QRandomGenerator random(42);
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        const int length = random.bounded(1, 80);
        for (int i = 0; i < length; ++i)
            text += char(random.bounded(33, 127));
        const QByteArray scrambled = ScrambleText(text, BuildKey);
        ASSERT_EQ(scrambled.size(), text.size());
        // The range starts at 32, not 33: a "~" under the key character "!" scrambles to a space.
        for (char c : scrambled)
            ASSERT_TRUE(c >= 32 && c <= 126);
        ASSERT_EQ(UnscrambleText(scrambled, BuildKey), text);
    }
}

TEST(Scramble, SpaceComesBackAsTildeUnlessTheKeyCharacterIsExclamation)
{
    // A space and a "~" scramble alike wherever the key character is not "!".
    EXPECT_EQ(UnscrambleText(ScrambleText("a b", "kkk"), "kkk"), "a~b");
    EXPECT_EQ(ScrambleText(" ", "k"), ScrambleText("~", "k"));
    // The space at index 1 meets "!" and becomes "~" without wrapping, so it can be undone.
    EXPECT_EQ(UnscrambleText(ScrambleText("a b", "k!k"), "k!k"), "a b");
}

TEST(Scramble, KeyRepeatsEveryKeyLength)
{
    const QByteArray text(BuildKey.size() * 2 + 3, 'q');
    const QByteArray scrambled = ScrambleText(text, BuildKey);
    for (qsizetype i = 0; i + BuildKey.size() < scrambled.size(); ++i)
        EXPECT_EQ(scrambled[i], scrambled[i + BuildKey.size()]) << i;
}
