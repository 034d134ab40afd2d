// The words the game library's views show: console lines, message boxes, the download bar's
// status lines and the questions. One place, so that a translation can replace them.
#pragma once

#include "catalog/GameCatalog.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

inline constexpr QLatin1StringView DeleteRefusedDuringJobText(
    "A download or another job is running: let it end (or cancel it) before deleting a game.");
// The question before a delete.
inline QString DeleteQuestionText(const QString &title)
{
    return QStringLiteral("Delete %1?\nThe game's folder and everything in it will be removed.").arg(title);
}

// A game whose earlier job still runs unseen (the player logged out during its extraction).
inline constexpr QLatin1StringView JobOfGameRunningText(
    "This game's last job is still running: let it end before starting another.");

inline constexpr QLatin1StringView UpdateRefusedDuringJobText(
    "A download or another job is running: let it end (or cancel it) before updating a game.");

inline constexpr QLatin1StringView NeedToLogInText("You need to LogIn!");
inline constexpr QLatin1StringView NoRoomToInstallText(
    "You don't have enough free space on this disk drive to install the game !");
// A card of My Games without a game.
inline constexpr QLatin1StringView ChooseFromShopText("Plaese choose a Game from Shop and Install.");
inline constexpr QLatin1StringView BackToMenuTip("Back to main Menu");
inline constexpr QLatin1StringView SearchPlaceholder("   Search...");

// The download bar's status line during each step of a job.
inline QString InstallingStatus(const QString &title)
{
    return QStringLiteral("Installing:   ") + title + QStringLiteral("...");
}
inline QString UpdatingStatus(const QString &title)
{
    return QStringLiteral("Updating   ") + title + QStringLiteral("...");
}
inline QString DeletingStatus(const QString &title)
{
    return QStringLiteral("Deleting   ") + title + QStringLiteral("...");
}
inline constexpr QLatin1StringView UpdatingLauncherStatus("Updating Quorvel...");
inline constexpr QLatin1StringView CleanUpStatus("Clean Up...");
// In place of the speed while a lost connection is tried again.
inline constexpr QLatin1StringView ConnectionLostText("Connection lost, retrying...");
// A cancelled install whose download is kept for the next one.
inline QString DownloadKeptText(const QString &title, qint64 keptMB)
{
    return QStringLiteral("The download of %1 stopped; its %2 MB are kept and the next install continues from there.")
        .arg(title)
        .arg(keptMB);
}

// The facts plate of the details screen: the download and the size on disk as the catalog gives
// them, the installed version, and the service's when it differs (or when not installed).
inline QStringList GameFactLines(const GameEntry &row)
{
    QStringList lines;
    const auto megabytes = [](const QByteArray &figure) { return QString::fromLatin1(figure.trimmed()) + QStringLiteral(" MB"); };
    if (!row.ArchiveSizeMB.trimmed().isEmpty())
        lines << QStringLiteral("Download: ") + megabytes(row.ArchiveSizeMB);
    if (!row.SizeMB.trimmed().isEmpty())
        lines << QStringLiteral("Size on disk: ") + megabytes(row.SizeMB);
    if (row.Installed && !row.InstalledVersion.isEmpty())
        lines << QStringLiteral("Installed: v") + QString::fromLatin1(row.InstalledVersion);
    if (!row.ServerVersion.isEmpty() && (!row.Installed || row.ServerVersion != row.InstalledVersion))
        lines << (row.Installed ? QStringLiteral("Available: v") : QStringLiteral("Version: v"))
                     + QString::fromLatin1(row.ServerVersion);
    return lines;
}
