#include "library/JobEndNotice.h"

#include <QCoreApplication>

JobEndNotice MakeJobEndNotice(GameJobKind kind, const QString &title, const QString &failure)
{
    if (!failure.isEmpty()) {
        switch (kind) {
        case GameJobKind::Update:
            return {QCoreApplication::translate("JobEndNotice", "%1: update failed").arg(title), failure};
        case GameJobKind::Delete:
            return {QCoreApplication::translate("JobEndNotice", "%1: delete failed").arg(title), failure};
        default:
            return {QCoreApplication::translate("JobEndNotice", "%1: install failed").arg(title), failure};
        }
    }
    switch (kind) {
    case GameJobKind::Update:
        return {QCoreApplication::translate("JobEndNotice", "%1 is updated").arg(title), QCoreApplication::translate("JobEndNotice", "The update is installed: ready to play.")};
    case GameJobKind::Delete:
        return {QCoreApplication::translate("JobEndNotice", "%1 is deleted").arg(title), QCoreApplication::translate("JobEndNotice", "The game was removed from this computer.")};
    default:
        return {QCoreApplication::translate("JobEndNotice", "%1 is installed").arg(title), QCoreApplication::translate("JobEndNotice", "The game is ready to play.")};
    }
}
