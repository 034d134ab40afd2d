#include "catalog/GameCatalog.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct Literal {
    const char *title;
    const char *folder;
    const char *genre;
    const char *windowTitle;
    std::int32_t sizeMB;
    std::int32_t archiveSizeMB;
    const char *developer;
    // In units of 15 ms: 120 ticks last 1.8 s, 202 last 3.03 s.
    std::int32_t deleteTicks;
};

// Product data. Folder names follow the titles without blanks and punctuation. The genre
// is kept in English (the art tool picks a cover's motif by it) and shown through GenreText.
constexpr Literal ShippedRows[GameCount] = {
    {"Quorvel Arena", "QuorvelArena", QT_TRANSLATE_NOOP("GameGenre", "Arena Shooter"), "Quorvel Arena", 1840, 912, "Quorvel", 120},
    {"Quorvel Chess Club", "QuorvelChessClub", QT_TRANSLATE_NOOP("GameGenre", "Board Game"), "Quorvel Chess Club", 96, 41, "Quorvel", 14},
    {"Starfall Drift", "StarfallDrift", QT_TRANSLATE_NOOP("GameGenre", "Racing"), "Starfall Drift", 2650, 1398, "Northwind Studio", 202},
    {"Ember Keep: Siege Edition", "EmberKeep", QT_TRANSLATE_NOOP("GameGenre", "Strategy"), "Ember Keep", 3120, 1750, "Halvard Interactive", 180},
    {"Tidewater Tales", "TidewaterTales", QT_TRANSLATE_NOOP("GameGenre", "Adventure"), "Tidewater Tales", 780, 402, "Lantern Bay Games", 60},
    {"Clockwork Hollow", "ClockworkHollow", QT_TRANSLATE_NOOP("GameGenre", "Puzzle"), "Clockwork Hollow", 420, 215, "Gearbox Owl", 35},
    {"Neon Courier", "NeonCourier", QT_TRANSLATE_NOOP("GameGenre", "Action"), "NEON COURIER", 1210, 640, "Pixel Forge Collective", 95},
    {"Frostline Rescue", "FrostlineRescue", QT_TRANSLATE_NOOP("GameGenre", "Simulation"), "Frostline Rescue v2", 950, 505, "Polar Lights Studio", 70},
    {"Mirth & Mayhem", "MirthMayhem", QT_TRANSLATE_NOOP("GameGenre", "Party"), "Mirth and Mayhem", 310, 160, "Jolly Anvil", 25},
    {"Sky Harbor Tycoon", "SkyHarborTycoon", QT_TRANSLATE_NOOP("GameGenre", "Management"), "Sky Harbor Tycoon", 1530, 820, "Cumulus Works", 110},
    {"Runeweaver", "Runeweaver", QT_TRANSLATE_NOOP("GameGenre", "Role-Playing"), "Runeweaver", 4200, 2310, "Tallow & Quill", 190},
    {"Pocket Planets", "PocketPlanets", QT_TRANSLATE_NOOP("GameGenre", "Casual"), "Pocket Planets", 150, 72, "Orbit Kids", 11},
    {"Deepwell Mysteries", "DeepwellMysteries", QT_TRANSLATE_NOOP("GameGenre", "Horror"), "Deepwell Mysteries", 2010, 1100, "Midnight Lamp", 150},
};

constexpr bool EveryArchiveSmallerThanItsGame()
{
    return std::all_of(std::begin(ShippedRows), std::end(ShippedRows), [](const Literal &row) {
        return row.archiveSizeMB > 0 && row.archiveSizeMB < row.sizeMB;
    });
}
static_assert(EveryArchiveSmallerThanItsGame(), "every shipped archive is smaller than its game");

GameEntry EntryOf(const Literal &lit)
{
    GameEntry row;
    row.Title = QString::fromUtf8(lit.title);
    row.FolderName = lit.folder;
    row.ArchiveName = row.FolderName + ".zip";
    row.ExeName = row.FolderName + ".exe";
    row.ResourceName = row.FolderName;
    row.Genre = QString::fromUtf8(lit.genre);
    row.WindowTitle = QString::fromUtf8(lit.windowTitle);
    row.SizeMB = lit.sizeMB;
    row.ArchiveSizeMB = lit.archiveSizeMB;
    row.Developer = QString::fromUtf8(lit.developer);
    row.DeleteTicks = lit.deleteTicks;
    return row;
}

} // namespace

QString GenreText(const QString &genre)
{
    return QCoreApplication::translate("GameGenre", genre.toUtf8().constData());
}

QString MegabytesText(std::int32_t megabytes)
{
    return QString::number(megabytes);
}

const TGameCatalog &TGameCatalog::Shipped()
{
    static const TGameCatalog shipped = [] {
        TGameCatalog catalog;
        for (GameId id : GameId::All())
            catalog.m_rows[std::size_t(id.Row())] = EntryOf(ShippedRows[id.Row()]);
        return catalog;
    }();
    return shipped;
}

std::optional<GameId> TGameCatalog::FindFolder(QByteArrayView folder) const
{
    for (GameId id : GameId::All())
        if ((*this)[id].FolderName == folder)
            return id;
    return std::nullopt;
}

TGameCatalog TGameCatalog::WithRow(GameId id, GameEntry entry) const
{
    TGameCatalog changed = *this;
    changed.m_rows[std::size_t(id.Row())] = std::move(entry);
    return changed;
}
