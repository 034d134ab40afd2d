// Catalog games in tests: by row number or folder name, and a copy of the shipped catalog with
// one game changed (the window is then made with it).
#pragma once

#include "catalog/GameCatalog.h"

#include <functional>
#include <stdexcept>

// The game of `row`; a row outside the catalog is a mistake in the test.
inline GameId GameAt(int row)
{
    if (const std::optional<GameId> id = GameId::FromRow(row))
        return *id;
    throw std::out_of_range("no catalog row " + std::to_string(row));
}

// The game with the folder name `folder` in the shipped catalog.
inline GameId GameOf(const char *folder)
{
    if (const std::optional<GameId> id = GameCatalog().FindFolder(folder))
        return *id;
    throw std::out_of_range(std::string("no catalog game ") + folder);
}

// The shipped catalog with `change` applied to the row of `id`.
inline TGameCatalog CatalogWith(GameId id, const std::function<void(GameEntry &)> &change)
{
    GameEntry entry = GameCatalog()[id];
    change(entry);
    return GameCatalog().WithRow(id, std::move(entry));
}
