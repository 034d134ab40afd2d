#include "library/ShopList.h"

#include <QCoreApplication>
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
    return QCoreApplication::translate("ShopList", "%1 Games Available In Shop").arg(count);
}

QString ShopFoundText(std::uint32_t found, std::uint32_t total)
{
    return QCoreApplication::translate("ShopList", "Found %1 Games of %2 Available In Shop").arg(found).arg(total);
}

QString ShopSlotText(const GameEntry &row, bool installed)
{
    const QString collected = installed ? QCoreApplication::translate("ShopList", "Yes")
                                        : QCoreApplication::translate("ShopList", "No");
    //: A shop card: the title, a blank line, the genre, whether the game is installed and its
    //: size in MB, the developer. The blanks line the words up.
    return QCoreApplication::translate("ShopList", "%1\n \nGenre:   %2\nCollected:  %3      Size:  %4MB\nDeveloper:  %5")
        .arg(row.Title, GenreText(row.Genre), collected, MegabytesText(row.SizeMB), row.Developer);
}
