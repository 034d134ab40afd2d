// The built-in catalog: games named by GameId only, the shipped rows read only and consistent,
// their sizes as numbers that print as the digits the product data always showed.
#include "catalog/CatalogSizeBounds.h"
#include "catalog/GameCatalog.h"
#include "library/ShopList.h"
#include "support/CatalogRows.h"

#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

// A row number is never taken for a game by accident, and the table hands out rows read only.
static_assert(!std::is_constructible_v<GameId, int>);
static_assert(!std::is_convertible_v<int, GameId>);
static_assert(std::is_same_v<decltype(GameCatalog()[std::declval<GameId>()]), const GameEntry &>);
static_assert(GameId::FromRow(12)->Row() == 12, "usable at compile time");

TEST(GameId, OnlyCatalogRowsAreGames)
{
    const struct {
        int Row;
        bool Game;
    } cases[] = {{INT_MIN, false}, {-1, false}, {0, true}, {1, true}, {12, true}, {13, false}, {INT_MAX, false}};
    for (const auto &c : cases) {
        const std::optional<GameId> id = GameId::FromRow(c.Row);
        EXPECT_EQ(id.has_value(), c.Game) << c.Row;
        if (id) {
            EXPECT_EQ(id->Row(), c.Row);
        }
    }
}

TEST(GameId, AllIsEveryRowOnceInCatalogOrder)
{
    const auto all = GameId::All();
    ASSERT_EQ(int(all.size()), GameCount);
    for (int row = 0; row < GameCount; ++row) {
        EXPECT_EQ(all[std::size_t(row)].Row(), row);
        EXPECT_EQ(all[std::size_t(row)], GameAt(row));
    }
    EXPECT_NE(GameAt(0), GameAt(1));
    EXPECT_TRUE(IsServiceGame(GameAt(0)) && IsServiceGame(GameAt(1)));
    EXPECT_FALSE(IsServiceGame(GameAt(2)));
}

// The sizes as the product data wrote them: the shop's slot shows these digits, and the
// free-space check reads the same numbers.
TEST(GameCatalog, SizesPrintAsTheirShippedDigits)
{
    const struct {
        const char *Folder, *SizeMB, *ArchiveSizeMB;
    } cases[] = {
        {"QuorvelArena", "1840", "912"},   {"QuorvelChessClub", "96", "41"},   {"StarfallDrift", "2650", "1398"},
        {"EmberKeep", "3120", "1750"},     {"TidewaterTales", "780", "402"},   {"ClockworkHollow", "420", "215"},
        {"NeonCourier", "1210", "640"},    {"FrostlineRescue", "950", "505"},  {"MirthMayhem", "310", "160"},
        {"SkyHarborTycoon", "1530", "820"}, {"Runeweaver", "4200", "2310"},    {"PocketPlanets", "150", "72"},
        {"DeepwellMysteries", "2010", "1100"},
    };
    ASSERT_EQ(int(std::size(cases)), GameCount);
    for (const auto &c : cases) {
        const GameEntry &game = GameCatalog()[GameOf(c.Folder)];
        EXPECT_EQ(MegabytesText(game.SizeMB), QLatin1String(c.SizeMB)) << c.Folder;
        EXPECT_EQ(MegabytesText(game.ArchiveSizeMB), QLatin1String(c.ArchiveSizeMB)) << c.Folder;
        EXPECT_TRUE(ShopSlotText(game, false).contains(QStringLiteral("Size:  %1MB").arg(QLatin1String(c.SizeMB))))
            << c.Folder;
    }
}

TEST(GameCatalog, ShippedRowsAreConsistent)
{
    QSet<QByteArray> folders;
    QSet<QString> titles;
    const QRegularExpression plainName(QStringLiteral("^[A-Za-z]+$")); // one safe path component
    for (GameId id : GameId::All()) {
        const GameEntry &game = GameCatalog()[id];
        SCOPED_TRACE(game.FolderName.toStdString());
        EXPECT_TRUE(plainName.match(QString::fromLatin1(game.FolderName)).hasMatch());
        EXPECT_EQ(game.ArchiveName, game.FolderName + ".zip");
        EXPECT_EQ(game.ExeName, game.FolderName + ".exe");
        EXPECT_EQ(game.ResourceName, game.FolderName);
        EXPECT_FALSE(game.Title.isEmpty() || game.Genre.isEmpty() || game.WindowTitle.isEmpty() || game.Developer.isEmpty());
        EXPECT_GT(game.ArchiveSizeMB, 0);
        EXPECT_LT(game.ArchiveSizeMB, game.SizeMB);
        EXPECT_GT(game.DeleteTicks, 0);
        EXPECT_EQ(IsServiceGame(id), game.Developer == QStringLiteral("Quorvel"));
        folders.insert(game.FolderName);
        titles.insert(game.Title);
        EXPECT_EQ(GameCatalog().FindFolder(game.FolderName), id);
    }
    EXPECT_EQ(folders.size(), GameCount);
    EXPECT_EQ(titles.size(), GameCount);
    EXPECT_FALSE(GameCatalog().FindFolder("tidewatertales")); // folder names match exactly
    EXPECT_FALSE(GameCatalog().FindFolder(""));
}

// The shipped table is built once; a changed copy leaves it as it was.
TEST(GameCatalog, ACopyWithARowChangedLeavesTheShippedOne)
{
    EXPECT_EQ(&TGameCatalog::Shipped(), &GameCatalog());
    const GameId tidewater = GameOf("TidewaterTales");
    const TGameCatalog changed = CatalogWith(tidewater, [](GameEntry &game) {
        game.ArchiveName = "slow";
        game.SizeMB = 100000;
    });
    EXPECT_EQ(changed[tidewater].ArchiveName, "slow");
    EXPECT_EQ(changed[tidewater].SizeMB, 100000);
    EXPECT_EQ(changed[tidewater].Title, GameCatalog()[tidewater].Title);
    EXPECT_EQ(GameCatalog()[tidewater].ArchiveName, "TidewaterTales.zip");
    EXPECT_EQ(GameCatalog()[tidewater].SizeMB, 780);
    for (GameId id : GameId::All())
        if (id != tidewater) {
            EXPECT_EQ(changed[id].ArchiveName, GameCatalog()[id].ArchiveName);
        }
}

TEST(CatalogSizeBounds, AQuarterMoreAndAMarginWithoutOverflow)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    const struct {
        std::int32_t SizeMB;
        std::int64_t MaxBytes;
    } cases[] = {
        {0, 100 * MiB},
        {-5, 100 * MiB}, // a negative size gives the margin alone
        {3, (3 + 0 + 100) * MiB},
        {4200, (4200 + 1050 + 100) * MiB},
        {INT32_MAX, (std::int64_t{INT32_MAX} + INT32_MAX / 4 + 100) * MiB},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CatalogSizeBounds::MaxBytesFor(c.SizeMB), c.MaxBytes) << c.SizeMB;
}

} // namespace
