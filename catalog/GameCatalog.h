// The built-in catalog of the thirteen games: what the launcher ships, never changed while it
// runs. What changes per game lives with its owner: installed and version in Installations,
// running in the game-window finder, offered in the shop's list, the service's version in the
// session's status.
#pragma once

#include "catalog/GameId.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// One row of the catalog. Rows 0 and 1 are the service's own games: never offered by default,
// and their running windows suspend the launcher's chat.
struct GameEntry {
    QString Title;             // display text
    QByteArray ArchiveName;    // FolderName + ".zip"
    QByteArray ExeName;        // FolderName + ".exe"
    QByteArray FolderName;
    QByteArray ResourceName;   // cover picture in the image pack (== FolderName)
    QString Genre;
    QString WindowTitle;       // exact title of the game's main window
    std::int32_t SizeMB = 0;        // installed size, decimal megabytes
    std::int32_t ArchiveSizeMB = 0; // archive size, decimal megabytes
    QString Developer;
    std::int32_t DeleteTicks = 0; // delete progress length in units of 15 ms
};

// A genre of the catalog ("Arena Shooter") in the player's language.
QString GenreText(const QString &genre);

// A size of the catalog as the player reads it: its decimal digits.
QString MegabytesText(std::int32_t megabytes);

// The table of all rows, read only. The shipped one is built once; a test or benchmark may make
// a copy with one row changed and hand that to the window instead.
class TGameCatalog {
public:
    static const TGameCatalog &Shipped();

    const GameEntry &operator[](GameId id) const { return m_rows[std::size_t(id.Row())]; }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

    // The game whose FolderName is `folder`.
    std::optional<GameId> FindFolder(QByteArrayView folder) const;
    // A copy in which `id` reads as `entry`.
    TGameCatalog WithRow(GameId id, GameEntry entry) const;

private:
    TGameCatalog() = default;
    std::array<GameEntry, GameCount> m_rows;
};

// Whether a game is one of the service's own (rows 0 and 1).
constexpr bool IsServiceGame(GameId id)
{
    return id.Row() < 2;
}

// The shipped catalog.
inline const TGameCatalog &GameCatalog()
{
    return TGameCatalog::Shipped();
}
