/*
 * Picks a notice's two texts by the job's kind, after the failure text has decided between the two
 * sets of wording. A failure text becomes the body unchanged.
 */
#include "library/JobEndNotice.h"

JobEndNotice MakeJobEndNotice(GameJobKind kind, const QString &title, const QString &failure)
{
    if (!failure.isEmpty()) {
        switch (kind) {
        case GameJobKind::Update:
            return {QStringLiteral("%1: update failed").arg(title), failure};
        case GameJobKind::Delete:
            return {QStringLiteral("%1: delete failed").arg(title), failure};
        // Install has no case of its own; it shares this wording with None and LauncherUpdate.
        default:
            return {QStringLiteral("%1: install failed").arg(title), failure};
        }
    }
    switch (kind) {
    case GameJobKind::Update:
        return {QStringLiteral("%1 is updated").arg(title), QStringLiteral("The update is installed: ready to play.")};
    case GameJobKind::Delete:
        return {QStringLiteral("%1 is deleted").arg(title), QStringLiteral("The game was removed from this computer.")};
    default:
        return {QStringLiteral("%1 is installed").arg(title), QStringLiteral("The game is ready to play.")};
    }
}
