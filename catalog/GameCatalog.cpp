#include "catalog/GameCatalog.h"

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
    std::int32_t deleteTicks;
};

// Product data. Folder names follow the titles without blanks and punctuation.
constexpr Literal ShippedRows[GameCount] = {
    {"Quorvel Arena", "QuorvelArena", "Arena Shooter", "Quorvel Arena", 1840, 912, "Quorvel", 120},
    {"Quorvel Chess Club", "QuorvelChessClub", "Board Game", "Quorvel Chess Club", 96, 41, "Quorvel", 14},
    {"Starfall Drift", "StarfallDrift", "Racing", "Starfall Drift", 2650, 1398, "Northwind Studio", 202},
    {"Ember Keep: Siege Edition", "EmberKeep", "Strategy", "Ember Keep", 3120, 1750, "Halvard Interactive", 180},
    {"Tidewater Tales", "TidewaterTales", "Adventure", "Tidewater Tales", 780, 402, "Lantern Bay Games", 60},
    {"Clockwork Hollow", "ClockworkHollow", "Puzzle", "Clockwork Hollow", 420, 215, "Gearbox Owl", 35},
    {"Neon Courier", "NeonCourier", "Action", "NEON COURIER", 1210, 640, "Pixel Forge Collective", 95},
    {"Frostline Rescue", "FrostlineRescue", "Simulation", "Frostline Rescue v2", 950, 505, "Polar Lights Studio", 70},
    {"Mirth & Mayhem", "MirthMayhem", "Party", "Mirth and Mayhem", 310, 160, "Jolly Anvil", 25},
    {"Sky Harbor Tycoon", "SkyHarborTycoon", "Management", "Sky Harbor Tycoon", 1530, 820, "Cumulus Works", 110},
    {"Runeweaver", "Runeweaver", "Role-Playing", "Runeweaver", 4200, 2310, "Tallow & Quill", 190},
    {"Pocket Planets", "PocketPlanets", "Casual", "Pocket Planets", 150, 72, "Orbit Kids", 11},
    {"Deepwell Mysteries", "DeepwellMysteries", "Horror", "Deepwell Mysteries", 2010, 1100, "Midnight Lamp", 150},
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
