// Bytes for download tests: a file's content that differs with the seed and never repeats in a
// way a wrong offset could hide.
#pragma once

#include <QByteArray>

inline QByteArray PatternBytes(qint64 size, char seed)
{
    QByteArray bytes(size, '\0');
    quint32 state = quint32(seed) * 2654435761u;
    for (char &c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}
