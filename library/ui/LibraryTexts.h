// The words the game library's views show: console lines, message boxes, the download bar's
// status lines and the questions, in the player's language (English is the source).
#pragma once

#include "catalog/GameCatalog.h"
#include "download/DownloadFailure.h"
#include "library/ExtractionFailure.h"
#include "library/Installations.h"
#include "library/RemovalFailure.h"
#include "platform/TranslatedText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

inline constexpr TranslatedText DeleteRefusedDuringJobText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "A download or another job is running: let it end (or cancel it) before deleting a game.")};
// The question before a delete.
inline QString DeleteQuestionText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Delete %1?\nThe game's folder and everything in it will be removed.").arg(title);
}
// The question's check box when the game's folder holds files the game did not bring.
inline QString KeepPlayersFilesText(int files)
{
    return files == 1 ? QCoreApplication::translate("LibraryTexts", "Keep the 1 file that is mine (saves, settings)")
                      : QCoreApplication::translate("LibraryTexts", "Keep the %1 files that are mine (saves, settings)").arg(files);
}

// A game whose earlier job still runs unseen (the player logged out during its extraction).
inline constexpr TranslatedText JobOfGameRunningText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "This game's last job is still running: let it end before starting another.")};

inline constexpr TranslatedText UpdateRefusedDuringJobText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "A download or another job is running: let it end (or cancel it) before updating a game.")};

inline constexpr TranslatedText NeedToLogInText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "You need to LogIn!")};
inline constexpr TranslatedText NoRoomToInstallText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "You don't have enough free space on this disk drive to install the game !")};
// A card of My Games without a game.
inline constexpr TranslatedText ChooseFromShopText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Plaese choose a Game from Shop and Install.")};
inline constexpr TranslatedText BackToMenuTip{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Back to main Menu")};
inline constexpr TranslatedText SearchPlaceholder{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "   Search...")};

// What a screen reader says of the library's pictures: the details' Play in its two modes,
// the download bar, the screens' titles and My Games' card without a game.
inline QString PlaySpokenName(bool upToDate)
{
    return upToDate ? QCoreApplication::translate("LibraryTexts", "Play") : QCoreApplication::translate("LibraryTexts", "Update");
}
inline QString PlaySpokenDescription(bool upToDate)
{
    return upToDate ? QCoreApplication::translate("LibraryTexts", "Start this game") : QCoreApplication::translate("LibraryTexts", "Download and install this game's update");
}
inline constexpr TranslatedText DownloadBarSpokenName{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Download")};
inline constexpr TranslatedText DownloadProgressSpokenName{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Progress")};
inline constexpr TranslatedText ShopTitleSpokenName{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Shop")};
inline constexpr TranslatedText MyGamesTitleSpokenName{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "My Games")};
inline constexpr TranslatedText EmptyCardSpokenName{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "No game here: choose one in the shop")};

// The download bar's status line during each step of a job.
inline QString InstallingStatus(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Installing:   %1...").arg(title);
}
inline QString UpdatingStatus(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Updating   %1...").arg(title);
}
inline QString DeletingStatus(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Deleting   %1...").arg(title);
}
inline constexpr TranslatedText UpdatingLauncherStatus{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Updating Quorvel...")};
inline constexpr TranslatedText CleanUpStatus{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Clean Up...")};
// In place of the speed while a lost connection is tried again.
inline constexpr TranslatedText ConnectionLostText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Connection lost, retrying...")};
// A cancelled install whose download is kept for the next one.
inline QString DownloadKeptText(const QString &title, qint64 keptMB)
{
    return QCoreApplication::translate("LibraryTexts", "The download of %1 stopped; its %2 MB are kept and the next install continues from there.")
        .arg(title)
        .arg(keptMB);
}

// A failed download: "Download of <file> failed: <why>.", and what of it is kept.
QString DownloadFailedText(const DownloadFailure &failure);
// The reason alone ("the server answered with HTTP status 404").
QString DownloadFaultText(const DownloadFailure &failure);
// A folder or a game's file that could not be removed: "Removing <path> failed: <why>.".
QString RemovalFailedText(const RemovalFailure &failure);
// A failed extraction: "Installation of <folder> failed: <why>." (or "Update of ...").
QString ExtractionFailedText(const ExtractionFailure &failure);
// The reason alone ("the archive entry "a.txt" is refused: it is encrypted").
QString ExtractionFaultText(const ExtractionFailure &failure);

// The facts plate of the details screen: the download and the size on disk as the catalog gives
// them, the installed version, and the service's when it differs (or when not installed).
inline QStringList GameFactLines(const GameEntry &row, const Installation &installed, const QByteArray &serverVersion)
{
    QStringList lines;
    const auto megabytes = [](std::int32_t figure) { return MegabytesText(figure); };
    lines << QCoreApplication::translate("LibraryTexts", "Download: %1 MB").arg(megabytes(row.ArchiveSizeMB));
    lines << QCoreApplication::translate("LibraryTexts", "Size on disk: %1 MB").arg(megabytes(row.SizeMB));
    if (installed.Installed && !installed.Version.isEmpty())
        lines << QCoreApplication::translate("LibraryTexts", "Installed: v%1").arg(QString::fromLatin1(installed.Version));
    if (!serverVersion.isEmpty() && (!installed.Installed || serverVersion != installed.Version))
        lines << (installed.Installed ? QCoreApplication::translate("LibraryTexts", "Available: v%1")
                                      : QCoreApplication::translate("LibraryTexts", "Version: v%1"))
                     .arg(QString::fromLatin1(serverVersion));
    return lines;
}

// Verify and Repair of an installed game.
inline constexpr TranslatedText VerifyRefusedDuringJobText{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "A download or another job is running: let it end (or cancel it) before verifying a game.")};
inline QString VerifyingStatus(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Verifying:   %1...").arg(title);
}
inline QString RepairingStatus(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "Repairing:   %1...").arg(title);
}
inline QString CheckedLine(qint64 doneMB, qint64 totalMB)
{
    return QCoreApplication::translate("LibraryTexts", "Checked: (%1 MB of %2 MB)").arg(doneMB).arg(totalMB);
}
inline QString FetchedLine(qint64 doneMB, qint64 totalMB)
{
    return QCoreApplication::translate("LibraryTexts", "Fetched: (%1 MB of %2 MB)").arg(doneMB).arg(totalMB);
}
inline QString VerifyIntactText(const QString &title, int files)
{
    return QCoreApplication::translate("LibraryTexts", "All %1 files of %2 are intact.").arg(files).arg(title);
}
// The MB a repair fetches, at least 1 when there is anything to fetch.
inline qint64 RepairMB(qint64 bytes)
{
    return bytes <= 0 ? 0 : std::max<qint64>(1, (bytes + 512 * 1024) / (1024 * 1024));
}
inline QString VerifyDamagedText(const QString &title, int damaged, int files, qint64 repairBytes)
{
    return QCoreApplication::translate("LibraryTexts", "%1 of %2 files of %3 are damaged or missing; a repair will fetch %4 MB.")
        .arg(damaged)
        .arg(files)
        .arg(title)
        .arg(RepairMB(repairBytes));
}
inline QString VerifyNoRecordText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "%1 was installed before this launcher kept a list of its files, and the service has another "
                          "version now: update it to verify it.")
        .arg(title);
}
inline QString VerifyNoListFetchedText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "The list of the files of %1 could not be read from the service's archive: it cannot be verified now.")
        .arg(title);
}
inline QString VerifyUnreadableRecordText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "The list of the files of %1 could not be read: it cannot be verified.").arg(title);
}
inline QString RepairStartText(const QString &title, qint64 bytes)
{
    return QCoreApplication::translate("LibraryTexts", "Repairing %1: fetching %2 MB.").arg(title).arg(RepairMB(bytes));
}
inline QString RepairDoneText(const QString &title, int files)
{
    return QCoreApplication::translate("LibraryTexts", "Repaired %1 files of %2.").arg(files).arg(title);
}
inline QString RepairArchiveChangedText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "The service has another version of %1 now: update it instead of repairing it.").arg(title);
}
inline QString RepairFailedText(const QString &title)
{
    return QCoreApplication::translate("LibraryTexts", "%1 could not be repaired; it is as it was before the repair.").arg(title);
}
// The facts plate's line of the last verify.
inline QString VerifiedFact(int files)
{
    return QCoreApplication::translate("LibraryTexts", "Verified: all %1 files intact").arg(files);
}
inline QString DamagedFact(int damaged, int files)
{
    return QCoreApplication::translate("LibraryTexts", "Damaged: %1 of %2 files").arg(damaged).arg(files);
}
inline QString RepairFact(qint64 bytes)
{
    return QCoreApplication::translate("LibraryTexts", "Repair fetches: %1 MB").arg(RepairMB(bytes));
}
inline QString RepairedFact(int files)
{
    return QCoreApplication::translate("LibraryTexts", "Repaired: %1 files").arg(files);
}
// The speed of a verify or repair (the bytes read or fetched).
inline QString CheckSpeedLine(qint64 bytesPerMs)
{
    return QCoreApplication::translate("LibraryTexts", "Speed: %1 MB/s").arg(double(std::max<qint64>(bytesPerMs, 0)) / 1024, 0, 'f', 2);
}

// The facts plate's playtime line: "Played 3 h 12 min, last on 2027-01-03" (the day in local time).
inline QString PlayedFact(qint64 totalSeconds, std::optional<qint64> lastPlayed)
{
    if (totalSeconds <= 0 && !lastPlayed)
        return QCoreApplication::translate("LibraryTexts", "Not played yet");
    const qint64 minutes = totalSeconds / 60;
    QString line = minutes >= 60 ? QCoreApplication::translate("LibraryTexts", "Played %1 h %2 min").arg(minutes / 60).arg(minutes % 60)
                                 : QCoreApplication::translate("LibraryTexts", "Played %1 min").arg(minutes);
    if (!lastPlayed)
        return line;
    const QString day = QDateTime::fromSecsSinceEpoch(*lastPlayed).toLocalTime().date().toString(Qt::ISODate);
    //: The playtime line, then the day of the last game.
    return QCoreApplication::translate("LibraryTexts", "%1, last on %2").arg(line, day);
}

// --- Pause, the queue ---
inline constexpr QLatin1StringView PauseSpokenName("Pause");
inline constexpr QLatin1StringView ResumeSpokenName("Resume");
inline constexpr QLatin1StringView PauseSpokenDescription("Stop the download for now; Resume continues it");
inline constexpr QLatin1StringView ResumeSpokenDescription("Continue the download from where it stopped");
inline QString PausedStatus(const QString &title)
{
    //: The bar's status line of a paused download; the game's title.
    return QCoreApplication::translate("LibraryTexts", "Paused:   %1").arg(title);
}
// A job waiting behind another: its place counts the jobs still to download before it, itself
// included (place 2 = next).
inline QString QueuedStatus(const QString &title, int place)
{
    //: The bar's status line of a job waiting in line: %1 its place (2 = next), %2 the game's title.
    //: Beside Cancel the line is narrow: keep it as short as "Paused:   %1".
    return QCoreApplication::translate("LibraryTexts", "Queued #%1:   %2").arg(QString::number(place), title);
}
// The facts plate of a game whose job waits.
inline QString QueuedFact(int place)
{
    return QCoreApplication::translate("LibraryTexts", "In the download queue: place %1").arg(place);
}
inline constexpr TranslatedText PausedFact{"LibraryTexts", QT_TRANSLATE_NOOP("LibraryTexts", "Download paused")};
