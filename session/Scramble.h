// Reversible scrambling of the saved password: a running-key substitution over the 94
// printable characters. Characters are taken as signed 8-bit values.
#pragma once

#include <QByteArray>

QByteArray ScrambleText(const QByteArray &text, const QByteArray &key);
QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key);
