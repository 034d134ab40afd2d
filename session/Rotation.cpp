/*
 * Steps the one-based page and picture numbers and names the picture for a number.
 */
#include "session/Rotation.h"

std::int32_t NextAdIndex(std::int32_t adIndex, std::int32_t adCount)
{
    // Index 3 of 3 gives 4 and so 1; a negative count compares as huge and never forces the return
    // to 1.
    std::uint32_t next = static_cast<std::uint32_t>(adIndex) + 1u;
    if (next > static_cast<std::uint32_t>(adCount))
        next = 1;
    return static_cast<std::int32_t>(next);
}

std::int16_t NextNewsIndex(std::int16_t newsIndex, std::int16_t newsCount)
{
    // The sum is wider than 16 bits; the outer cast brings 65535 + 1 back to 0.
    auto next = static_cast<std::uint16_t>(static_cast<std::uint16_t>(newsIndex) + 1u);
    if (next > static_cast<std::uint16_t>(newsCount))
        next = 1;
    return static_cast<std::int16_t>(next);
}

std::optional<QString> NewsPictureName(std::int16_t newsIndex)
{
    if (newsIndex < 1 || newsIndex > NewsPictureCount)
        return std::nullopt;
    return QStringLiteral("News") + QString::number(newsIndex);
}
