// The job buttons' own texts: the console line when a click on the details screen is refused
// because a download or another job runs (the launcher runs one at a time), and the question
// before a delete.
#pragma once

#include <QLatin1StringView>
#include <QString>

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
