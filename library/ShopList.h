// The shop's list of offered games: which games are offered, the full list, the title search
// and the slot text. The view that shows the shop owns one.
#pragma once

#include "catalog/GameCatalog.h"
#include "library/ListPage.h"

#include <QString>
#include <cstdint>

class ShopList {
public:
    // Every game but the service's own two is offered.
    ShopList();

    bool Offered(GameId id) const { return m_offered[id]; }
    // Takes a game out of the shop or puts it back (the first of the service's own games).
    void InvertOffered(GameId id) { m_offered[id] = !m_offered[id]; }

    // Rebuilds the list from the offered games in row order; returns the count.
    std::uint32_t CountShopGames();
    // Rebuilds the list from the offered games with a piece of the title equal to `search`,
    // both lower-cased with the user's locale; returns the count.
    std::uint32_t FilterShopGames(const TGameCatalog &catalog, const QString &search);

    // Position k holds the row of the k-th listed game; positions at or beyond the last
    // count keep what they held (-1 at start).
    const GameRowList &List() const { return m_list; }

private:
    PerGame<bool> m_offered;
    GameRowList m_list;
};

QString ShopCountText(std::uint32_t count);
QString ShopFoundText(std::uint32_t found, std::uint32_t total);
// The five-line description of a game in a shop slot; `installed` gives its "Collected".
QString ShopSlotText(const GameEntry &row, bool installed);
