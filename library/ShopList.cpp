#include "library/ShopList.h"

#include <QLocale>

ShopList::ShopList()
{
    for (GameId id : GameId::All())
        m_offered[id] = !IsServiceGame(id);
    m_list.fill(-1);
}

std::uint32_t ShopList::CountShopGames()
{
    std::uint32_t count = 0;
    for (GameId id : GameId::All())
        if (m_offered[id])
            m_list[count++] = id.Row();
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

std::uint32_t ShopList::FilterShopGames(const TGameCatalog &catalog, const QString &search)
{
    const QLocale locale = QLocale::system();
    const QString wanted = locale.toLower(search);
    std::uint32_t count = 0;
    for (GameId id : GameId::All())
        if (m_offered[id] && TitleHasPiece(catalog[id].Title, wanted, search.size(), locale))
            m_list[count++] = id.Row();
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

QString ShopSlotText(const GameEntry &row, bool installed)
{
    return row.Title + QStringLiteral("\n \n") + QStringLiteral("Genre:   ") + row.Genre + QStringLiteral("\n")
        + QStringLiteral("Collected:  ") + (installed ? QStringLiteral("Yes") : QStringLiteral("No"))
        + QStringLiteral("      Size:  ") + MegabytesText(row.SizeMB) + QStringLiteral("MB")
        + QStringLiteral("\n") + QStringLiteral("Developer:  ") + row.Developer;
}
