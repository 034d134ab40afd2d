#include "session/Rotation.h"
#include "session/SessionTexts.h"
#include "session/WebLinks.h"

#include <QUrlQuery>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
const QString Origin = QStringLiteral("https://games.example.org");

QByteArray Encoded(const QUrl &url)
{
    return url.toEncoded();
}
} // namespace

TEST(WebLinks, Addresses)
{
    EXPECT_EQ(Encoded(WebLinkUrl(WebLink::ForgotPassword, Origin)),
              "https://games.example.org/index.php?id=forgot-password");
    EXPECT_EQ(Encoded(WebLinkUrl(WebLink::Register, Origin)),
              "https://games.example.org/index.php?id=register");
    EXPECT_EQ(Encoded(WebLinkUrl(WebLink::HomePage, Origin)), "https://games.example.org");
    EXPECT_EQ(Encoded(WebLinkUrl(WebLink::Donate, Origin)),
              "https://games.example.org/index.php?id=donate");
    EXPECT_EQ(Encoded(AdPageUrl(Origin, 12)), "https://games.example.org/ads/ad12.html");
}

TEST(WebLinks, InviteCarriesTheEMailAsOneQueryValue)
{
    const std::optional<QUrl> url = InviteUrl(Origin, true, "a+b&id=x@mail.org");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(Encoded(*url), "https://games.example.org/index.php?id=invite-a-friend"
                             "&user_email=a%2Bb%26id%3Dx%40mail.org");
    EXPECT_EQ(QUrlQuery(*url).queryItemValue("user_email", QUrl::FullyDecoded),
              "a+b&id=x@mail.org");
    EXPECT_FALSE(InviteUrl(Origin, false, "a@b.c").has_value());
    EXPECT_EQ(QString(MustLogInFirstText), QLatin1StringView("You must Log In first!"));
}

namespace {
template <typename Int, typename Next>
std::vector<int> Steps(Int start, Int count, int steps, Next next)
{
    std::vector<int> seen;
    // The start value itself isn't recorded: from 1 with count 3, the first entry is 2.
    for (Int index = start; steps-- > 0;) {
        index = next(index, count);
        seen.push_back(index);
    }
    return seen;
}
} // namespace

TEST(Rotation, AdvertisementPages)
{
    // A count of 0 still yields index 1, never 0.
    EXPECT_EQ(Steps<std::int32_t>(1, 0, 3, NextAdIndex), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Steps<std::int32_t>(1, 1, 2, NextAdIndex), (std::vector<int>{1, 1}));
    // The count itself is a valid index, so 3 of 3 is shown before the wrap to 1.
    EXPECT_EQ(Steps<std::int32_t>(1, 3, 5, NextAdIndex), (std::vector<int>{2, 3, 1, 2, 3}));
    // An index above a lowered count falls back to 1 at its next step.
    EXPECT_EQ(NextAdIndex(7, 3), 1);
    // Compared unsigned: a negative count is a very large one.
    EXPECT_EQ(NextAdIndex(7, -1), 8);
}

TEST(Rotation, NewsPictures)
{
    EXPECT_EQ(Steps<std::int16_t>(1, 5, 6, NextNewsIndex), (std::vector<int>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(Steps<std::int16_t>(0, 0, 2, NextNewsIndex), (std::vector<int>{1, 1}));
    EXPECT_EQ(NextNewsIndex(-2, 5), 1); // 65534 unsigned
    EXPECT_EQ(NewsPictureName(1), "News1");
    EXPECT_EQ(NewsPictureName(5), "News5");
    // Beyond the pictures of the pack: no picture, the previous one stays.
    EXPECT_EQ(NewsPictureName(6), std::nullopt);
    // Picture numbers begin at 1, so 0 has no name either.
    EXPECT_EQ(NewsPictureName(0), std::nullopt);
}
