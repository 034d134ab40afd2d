/*
 * Spreads the status reply's version list over the launcher version and the catalog rows by
 * position alone.
 */
#include "session/VersionList.h"

#include <QStringList>

void ParseVersionList(const QString &versionList, QString &latestLauncherVersion,
                      TGameCatalog &catalog)
{
    if (versionList == UnknownVersion) {
        latestLauncherVersion = UnknownVersion;
        for (GameEntry &row : catalog.Rows)
            row.ServerVersion = QByteArray(UnknownVersion.data(), UnknownVersion.size());
        return;
    }
    const QStringList fields = versionList.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    latestLauncherVersion = fields.first();
    // The first field is the launcher's, hence the minus one: "5^7^9" fills rows 0 and 1.
    // KeepEmptyParts yields one field even for an empty list, so first() always has one.
    const qsizetype rows = qMin<qsizetype>(fields.size() - 1, GameCount);
    for (qsizetype i = 0; i < rows; ++i)
        catalog.Rows[i].ServerVersion = fields[i + 1].toLatin1();
}
