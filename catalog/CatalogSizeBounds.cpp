#include "catalog/CatalogSizeBounds.h"

#include <algorithm>

namespace CatalogSizeBounds {

namespace {
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t MarginMB = 100;
} // namespace

std::int64_t MaxBytesFor(std::int32_t sizeMB)
{
    const std::int64_t size = std::max<std::int64_t>(sizeMB, 0); // any 32-bit size: no overflow
    return (size + size / 4 + MarginMB) * MiB;
}

} // namespace CatalogSizeBounds
