#include "session/UpdateMarker.h"

#include <QCoreApplication>

#include "session/InstallerTrailer.h"

#include <QDir>
#include <QFile>

namespace UpdateMarker {

namespace {
// "65535.65535.65535.65535" and a line end fit with room to spare.
constexpr qint64 MaxMarkerBytes = 64;
} // namespace

Reading take(const QString &folder)
{
    Reading reading;
    QFile marker(QDir(folder).filePath(QLatin1String(FileName)));
    if (!marker.exists())
        return reading;
    reading.found = true;
    if (marker.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(marker.read(MaxMarkerBytes)).trimmed();
        if (InstallerTrailer::Version::parse(text))
            reading.version = text;
        marker.close();
    }
    // Removed whether or not it could be read, or the next start would report the same update
    // again.
    marker.remove();
    return reading;
}

QString consoleLine(const Reading &reading)
{
    if (reading.version.isEmpty())
        return QCoreApplication::translate("UpdateMarker", "Quorvel was updated.");
    return QCoreApplication::translate("UpdateMarker", "Quorvel was updated to v%1.").arg(reading.version);
}

} // namespace UpdateMarker
