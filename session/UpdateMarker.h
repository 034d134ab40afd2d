// The marker a launcher installer leaves in the launcher's folder: the version it installed.
// The next start reads it, reports it once and removes it.
#pragma once

#include <QString>

namespace UpdateMarker {

inline constexpr char FileName[] = "update-installed.txt";

struct Reading {
    bool found = false;
    QString version;  // the installed version; empty when the marker holds no well-formed version
};

// Reads and removes the marker in folder. Reads at most a few bytes: the marker is one line.
Reading take(const QString &folder);

// The console line that reports a found marker.
QString consoleLine(const Reading &reading);

} // namespace UpdateMarker
