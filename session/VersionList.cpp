#include "session/VersionList.h"

#include <QStringList>

void ParseVersionList(const QString &versionList, QString &latestLauncherVersion,
                      PerGame<QByteArray> &serverVersion)
{
    if (versionList == UnknownVersion) {
        latestLauncherVersion = UnknownVersion;
        serverVersion.Fill(QByteArray(UnknownVersion.data(), UnknownVersion.size()));
        return;
    }
    const QStringList fields = versionList.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    latestLauncherVersion = fields.first();
    for (GameId id : GameId::All())
        if (id.Row() + 1 < fields.size())
            serverVersion[id] = fields[id.Row() + 1].toLatin1();
}
