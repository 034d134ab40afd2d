// The shop and My Games show two games of a list side by side; the page is the 1-based list
// position of the left one. This works out what the two slots and the two arrows show.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int ListCapacity = 13;

// A paged list of catalog rows: position k holds the row of its k-th game, -1 an empty position.
using GameRowList = std::array<std::int32_t, ListCapacity>;

struct ListPageView {
    int leftRow = -1;   // catalog row in the left slot, -1 for none
    int rightRow = -1;  // catalog row in the right slot, -1 for none
    bool leftArrow = false;
    bool rightArrow = false;
};

// A page of 0 (nothing counted yet) shows the list from its start; positions outside the list
// or holding -1 give an empty slot instead of reading past the list.
ListPageView ComputeListPage(const GameRowList &list, std::uint32_t count,
                             std::uint32_t page);

// The page one step down: page 0 shows what page 1 shows, so from there the step goes to 2.
inline std::uint32_t NextListPage(std::uint32_t page)
{
    return (page == 0 ? 1 : page) + 1;
}
