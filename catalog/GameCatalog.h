// The built-in catalog of the thirteen games.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

inline constexpr int GameCount = 13;

// One row of the catalog, addressed by its index 0..12. Rows 0 and 1 are the service's own
// games: never offered by default, and their running windows suspend the launcher's chat.
struct GameEntry {
    QString Title;             // display text
    QByteArray ArchiveName;    // FolderName + ".zip"
    QByteArray ExeName;        // FolderName + ".exe"
    bool Installed = false;
    QByteArray FolderName;
    QByteArray ResourceName;   // cover picture in the image pack (== FolderName)
    QString Genre;
    bool GameRunning = false;
    QString WindowTitle;       // exact title of the game's main window
    QByteArray SizeMB;         // installed size, decimal megabytes
    QByteArray ArchiveSizeMB;  // archive size, decimal megabytes
    QString Developer;
    std::int32_t DeleteTicks = 0; // delete progress length in units of 15 ms
    bool ShopOffered = false;
    QByteArray InstalledVersion;
    QByteArray ServerVersion;
};

// Parallel-column catalog: Rows[i] describes game i; the two lists hold row indexes, -1 marks
// an empty position. Only the positions below their separate counts are meaningful.
struct TGameCatalog {
    std::array<GameEntry, GameCount> Rows;
    std::array<std::int32_t, GameCount> MyGamesList;
    std::array<std::int32_t, GameCount> ShopList;

    // Puts every state column back to its start value (the literal columns stay).
    void resetState();
};

// The process-wide catalog, filled before the main window exists.
TGameCatalog &GameCatalog();

// Builds a catalog with the shipped literal rows and start state.
TGameCatalog MakeShippedCatalog();
