#include "widgets/PictureReader.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureReader {

QByteArray FormatOf(const QByteArray &encoded)
{
    if (encoded.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (encoded.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    return {};
}

void NameFormat(QImageReader &reader, const QByteArray &encoded)
{
    const QByteArray format = FormatOf(encoded);
    reader.setFormat(format);
    // With detection on, a named format is still offered to every plugin first (each one
    // loaded), before Qt's own PNG decoder or the plugin of that name is tried.
    reader.setAutoDetectImageFormat(format.isEmpty());
}

QImage Decode(const QByteArray &encoded)
{
    QByteArray bytes = encoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, bytes);
    return reader.read();
}

} // namespace PictureReader
