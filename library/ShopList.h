// The shop's list of offered games: the full list, the title search and the slot text.
#pragma once

#include "catalog/GameCatalog.h"

#include <QString>
#include <cstdint>

// Rebuilds ShopList from ShopOffered in row order; returns the count.
std::uint32_t CountShopGames(TGameCatalog &catalog);
// Rebuilds ShopList from the offered rows with a piece of the title equal to `search`, both
// lower-cased with the user's locale; returns the count.
std::uint32_t FilterShopGames(TGameCatalog &catalog, const QString &search);

QString ShopCountText(std::uint32_t count);
QString ShopFoundText(std::uint32_t found, std::uint32_t total);
// The five-line description of a game in a shop slot.
QString ShopSlotText(const GameEntry &row);
