// Which catalog game something is about: a strong type over the row index, so that a game is
// never confused with a slot, a page, a count or the launcher's own update (which has no id:
// std::optional<GameId> where either is meant).
#pragma once

#include <array>
#include <utility>
#include <cstddef>
#include <optional>

inline constexpr int GameCount = 13;

class GameId {
public:
    // The game of catalog row `row`; nullopt outside 0..GameCount-1.
    static constexpr std::optional<GameId> FromRow(int row)
    {
        if (row < 0 || row >= GameCount)
            return std::nullopt;
        return GameId(row);
    }
    // The games in catalog order.
    static constexpr std::array<GameId, GameCount> All()
    {
        return [] <std::size_t... I>(std::index_sequence<I...>) {
            return std::array<GameId, GameCount>{GameId(int(I))...};
        }(std::make_index_sequence<GameCount>());
    }

    constexpr int Row() const { return m_row; }
    constexpr bool operator==(const GameId &) const = default;

private:
    constexpr explicit GameId(int row) : m_row(row) {}
    int m_row;
};

// One value per catalog game, looked up by its id.
template <class T>
class PerGame {
public:
    constexpr T &operator[](GameId id) { return m_values[std::size_t(id.Row())]; }
    constexpr const T &operator[](GameId id) const { return m_values[std::size_t(id.Row())]; }
    constexpr void Fill(const T &value) { m_values.fill(value); }
    constexpr auto begin() { return m_values.begin(); }
    constexpr auto end() { return m_values.end(); }
    constexpr auto begin() const { return m_values.begin(); }
    constexpr auto end() const { return m_values.end(); }

private:
    std::array<T, GameCount> m_values{};
};
