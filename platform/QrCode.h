// QR codes through libqrencode: the square of dark and light modules for a text.
#pragma once

#include <QByteArray>
#include <vector>

struct QrMatrix {
    int size = 0;           // modules per side, without the quiet zone
    std::vector<bool> dark; // row by row, size * size
    bool isEmpty() const { return size == 0; }
    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// Byte mode, error correction level M, the smallest version that fits; empty when the text is
// empty or too long for a QR code.
QrMatrix EncodeQr(const QByteArray &text);
