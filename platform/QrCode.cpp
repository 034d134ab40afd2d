/*
 * Turns bytes into a square of modules by letting libqrencode choose the version (the 0 argument)
 * and keeping one bit per module.
 */
#include "platform/QrCode.h"

#include <memory>
#include <qrencode.h>

QrMatrix EncodeQr(const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    QrMatrix matrix;
    matrix.size = code->width;
    // The library stores one byte per module, row by row: a width of 21 gives 441 entries.
    matrix.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = code->data[i] & 1; // bit 0: dark module; the other bits describe its role
    return matrix;
}
