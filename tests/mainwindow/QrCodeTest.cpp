// QR codes of the site's address: libqrencode's matrix as the launcher reads it.
#include "platform/QrCode.h"

#include <gtest/gtest.h>

namespace {
// The 7 x 7 finder pattern with its top-left module at (x, y): a dark ring, a light ring and
// a dark 3 x 3 centre.
bool IsFinder(const QrMatrix &m, int x, int y)
{
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            if (m.isDark(x + dx, y + dy) != (ring != 2))
                return false;
        }
    return true;
}
} // namespace

TEST(QrCode, FinderPatternsInThreeCornersOnly)
{
    const QrMatrix m = EncodeQr("https://127.0.0.1:8443");
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ((m.size - 17) % 4, 0); // 21, 25, 29 ... modules per side
    ASSERT_EQ(m.dark.size(), std::size_t(m.size) * std::size_t(m.size));
    EXPECT_TRUE(IsFinder(m, 0, 0));
    EXPECT_TRUE(IsFinder(m, m.size - 7, 0));
    EXPECT_TRUE(IsFinder(m, 0, m.size - 7));
    EXPECT_FALSE(IsFinder(m, m.size - 7, m.size - 7));
}

TEST(QrCode, LongerTextsTakeLargerCodesAndTooLongOnesNone)
{
    const QrMatrix shortCode = EncodeQr("https://a.example");
    const QrMatrix longCode = EncodeQr(QByteArray("https://games.example.org/") + QByteArray(200, 'x'));
    ASSERT_FALSE(shortCode.isEmpty());
    ASSERT_FALSE(longCode.isEmpty());
    EXPECT_GT(longCode.size, shortCode.size);
    EXPECT_TRUE(EncodeQr(QByteArray()).isEmpty());
    EXPECT_TRUE(EncodeQr(QByteArray(4000, 'x')).isEmpty()); // beyond version 40 at level M
}
