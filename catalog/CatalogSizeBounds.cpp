#include "catalog/CatalogSizeBounds.h"

#include <QByteArray>
#include <algorithm>

namespace CatalogSizeBounds {

namespace {
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t MarginMB = 100;
} // namespace

std::int64_t WholeMB(QByteArrayView text)
{
    bool ok = false;
    const qlonglong value = QByteArray(text.data(), text.size()).trimmed().toLongLong(&ok);
    return ok && value >= 0 && value < (std::int64_t{1} << 40) ? value : -1;
}

std::int64_t MaxBytesFor(QByteArrayView sizeMB)
{
    const std::int64_t size = std::max<std::int64_t>(WholeMB(sizeMB), 0); // below 2^40: no overflow
    return (size + size / 4 + MarginMB) * MiB;
}

} // namespace CatalogSizeBounds
