#include "session/Scramble.h"

#include <cstdint>

// Both functions cycle through the key, first character first. An empty key leaves the text
// unchanged (the build refuses an empty key; this only keeps the functions total).

QByteArray ScrambleText(const QByteArray &text, const QByteArray &key)
{
    if (key.isEmpty())
        return text;
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int t = static_cast<std::int8_t>(text[i]);
        const int c = static_cast<std::int8_t>(key[i % key.size()]);
        int v = (126 - t) + (c - 33);
        if (v > 94)
            v -= 94;
        result[i] = static_cast<char>(v + 32);
    }
    return result;
}

QByteArray UnscrambleText(const QByteArray &text, const QByteArray &key)
{
    if (key.isEmpty())
        return text;
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int s = static_cast<std::int8_t>(text[i]);
        const int c = static_cast<std::int8_t>(key[i % key.size()]);
        int d = (s - 32) - (c - 33);
        if (d < 0)
            d += 94;
        result[i] = static_cast<char>(126 - d);
    }
    return result;
}
