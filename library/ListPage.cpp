#include "library/ListPage.h"

#include <algorithm>

namespace {
int RowAt(const GameRowList &list, std::uint32_t position)
{
    if (position >= list.size())
        return -1;
    const std::int32_t row = list[position];
    return row >= 0 && row < ListCapacity ? row : -1;
}
} // namespace

ListPageView ComputeListPage(const GameRowList &list, std::uint32_t count,
                             std::uint32_t page)
{
    ListPageView view;
    const std::uint32_t first = std::max<std::uint32_t>(page, 1) - 1;
    if (count >= 1)
        view.leftRow = RowAt(list, first);
    if (count >= 2)
        view.rightRow = RowAt(list, first + 1);
    view.leftArrow = page > 1 && count > 0;
    view.rightArrow = count > 0 && std::uint64_t(page) + 1 < count;
    return view;
}
