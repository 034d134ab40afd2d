#include "library/ShopList.h"

#include <QLocale>

std::uint32_t CountShopGames(TGameCatalog &catalog)
{
    std::uint32_t count = 0;
    for (int row = 0; row < GameCount; ++row)
        if (catalog.Rows[row].ShopOffered)
            catalog.ShopList[count++] = row;
    return count;
}

namespace {
// Compares the search text with every piece of the title of the same length, each piece
// lower-cased on its own: lower-casing the whole title first could change its length (some
// letters lower-case to two) and shift the pieces.
bool TitleHasPiece(const QString &title, const QString &wantedLower, qsizetype searchLength, const QLocale &locale)
{
    for (qsizetype start = 0; start + searchLength <= title.size(); ++start)
        if (locale.toLower(title.mid(start, searchLength)) == wantedLower)
            return true;
    return false;
}
} // namespace

std::uint32_t FilterShopGames(TGameCatalog &catalog, const QString &search)
{
    const QLocale locale = QLocale::system();
    const QString wanted = locale.toLower(search);
    std::uint32_t count = 0;
    for (int row = 0; row < GameCount; ++row) {
        const GameEntry &entry = catalog.Rows[row];
        if (entry.ShopOffered && TitleHasPiece(entry.Title, wanted, search.size(), locale))
            catalog.ShopList[count++] = row;
    }
    return count;
}

QString ShopCountText(std::uint32_t count)
{
    return QString::number(count) + QStringLiteral(" Games Available In Shop");
}

QString ShopFoundText(std::uint32_t found, std::uint32_t total)
{
    return QStringLiteral("Found ") + QString::number(found) + QStringLiteral(" Games of ")
        + QString::number(total) + QStringLiteral(" Available In Shop");
}

QString ShopSlotText(const GameEntry &row)
{
    return row.Title + QStringLiteral("\n \n") + QStringLiteral("Genre:   ") + row.Genre + QStringLiteral("\n")
        + QStringLiteral("Collected:  ") + (row.Installed ? QStringLiteral("Yes") : QStringLiteral("No"))
        + QStringLiteral("      Size:  ") + QString::fromLatin1(row.SizeMB) + QStringLiteral("MB")
        + QStringLiteral("\n") + QStringLiteral("Developer:  ") + row.Developer;
}
