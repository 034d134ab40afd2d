// Reads a program file's version as four decimal numbers joined by "." (for example
// "10.2.3.4"). Windows programs (PE): the fixed file information of the version resource.
// Linux programs (ELF): the version note our build writes (platform/VersionNote.h).
// Anything else, a missing file, or a malformed or truncated file gives empty text.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray FileVersionText(const QString &path);

// The same readers over bytes already in memory (used by the tests and by FileVersionText).
QByteArray PeVersionText(const QByteArray &image);
QByteArray ElfVersionText(const QByteArray &image);
