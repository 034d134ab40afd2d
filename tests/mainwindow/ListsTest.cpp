#include "library/ListPage.h"
#include "library/ShopList.h"
#include "support/CatalogRows.h"

#include <gtest/gtest.h>

TEST(ListPage, SlotsAndArrows)
{
    GameRowList list;
    list.fill(-1);
    for (int i = 0; i < 11; ++i)
        list[i] = i + 2;
    struct Case {
        std::uint32_t count, page;
        int left, right;
        bool leftArrow, rightArrow;
    };
    const Case cases[] = {
        {0, 0, -1, -1, false, false},  // nothing counted yet
        {0, 1, -1, -1, false, false},  // a search that found nothing
        {1, 1, 2, -1, false, false},   // one game: left slot only
        {11, 1, 2, 3, false, true},
        {11, 10, 11, 12, true, false}, // the last pair
        {11, 0, 2, 3, false, true},    // counted before a page was set: shown from the start
        {13, 13, -1, -1, true, false}, // a position holding -1, and one past the list: no game
    };
    for (const Case &c : cases) {
        const ListPageView view = ComputeListPage(list, c.count, c.page);
        EXPECT_EQ(view.leftRow, c.left) << c.count << "/" << c.page;
        EXPECT_EQ(view.rightRow, c.right) << c.count << "/" << c.page;
        EXPECT_EQ(view.leftArrow, c.leftArrow) << c.count << "/" << c.page;
        EXPECT_EQ(view.rightArrow, c.rightArrow) << c.count << "/" << c.page;
    }
}

// The first step down from page 0 moves the view: page 0 already shows page 1's pair.
TEST(ListPage, TheStepDownAlwaysMovesTheView)
{
    GameRowList list;
    for (int i = 0; i < ListCapacity; ++i)
        list[i] = i;
    for (const std::uint32_t page : {0u, 1u, 5u}) {
        const ListPageView before = ComputeListPage(list, 11, page);
        const ListPageView after = ComputeListPage(list, 11, NextListPage(page));
        EXPECT_EQ(after.leftRow, before.leftRow + 1) << page;
    }
}

TEST(ShopList, CountFilterAndTexts)
{
    const TGameCatalog &catalog = GameCatalog();
    ShopList shop;
    EXPECT_EQ(shop.List()[0], -1);
    EXPECT_EQ(shop.CountShopGames(), 11u);
    EXPECT_EQ(shop.List()[0], 2);
    EXPECT_EQ(shop.List()[10], 12);
    EXPECT_EQ(ShopCountText(11), QStringLiteral("11 Games Available In Shop"));

    shop.InvertOffered(GameAt(0));
    EXPECT_TRUE(shop.Offered(GameAt(0)));
    EXPECT_EQ(shop.CountShopGames(), 12u);
    EXPECT_EQ(shop.List()[0], 0);

    const QString keep = catalog[GameAt(3)].Title; // "Ember Keep: Siege Edition"
    EXPECT_EQ(shop.FilterShopGames(catalog, QStringLiteral("KEEP")), 1u);
    EXPECT_EQ(shop.List()[0], 3);
    EXPECT_EQ(shop.List()[1], 2); // past the count: what the full list left there
    EXPECT_EQ(shop.FilterShopGames(catalog, QStringLiteral("keep")), 1u);
    EXPECT_EQ(shop.FilterShopGames(catalog, keep), 1u);
    EXPECT_EQ(shop.FilterShopGames(catalog, keep + QStringLiteral(" and more")), 0u);
    // Row 1 is never offered, so its title is never found.
    EXPECT_EQ(shop.FilterShopGames(catalog, catalog[GameAt(1)].Title), 0u);

    // Taken out again, the first game leaves the list.
    shop.InvertOffered(GameAt(0));
    EXPECT_EQ(shop.CountShopGames(), 11u);
    EXPECT_EQ(shop.List()[0], 2);
    EXPECT_EQ(ShopFoundText(0, 12), QStringLiteral("Found 0 Games of 12 Available In Shop"));
}

TEST(ShopList, SlotTextKeepsItsBlanks)
{
    GameEntry row;
    row.Title = QStringLiteral("Runeweaver");
    row.Genre = QStringLiteral("Role-Playing");
    row.SizeMB = 4200;
    row.Developer = QStringLiteral("Tallow & Quill");
    EXPECT_EQ(ShopSlotText(row, false), QStringLiteral("Runeweaver\n \nGenre:   Role-Playing\nCollected:  No      Size:  4200MB\n"
                                                       "Developer:  Tallow & Quill"));
    EXPECT_TRUE(ShopSlotText(row, true).contains(QStringLiteral("Collected:  Yes      Size:")));
}
