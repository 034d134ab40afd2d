// Reading the packs' pictures (PNG and JPEG) with the format named by their signature, so that
// Qt neither loads every installed image plugin to ask it nor guesses from the content.
#pragma once

#include <QByteArray>
#include <QImage>

class QImageReader;

namespace PictureReader {

// "png", "jpeg", or empty for bytes of neither signature.
QByteArray FormatOf(const QByteArray &encoded);

// Names the format on a reader of `encoded`: a PNG is then read by Qt's own decoder and a JPEG
// loads the one plugin it needs. Other bytes are guessed by every plugin, as Qt does by default.
void NameFormat(QImageReader &reader, const QByteArray &encoded);

// The whole picture; a null image for bytes that are no picture.
QImage Decode(const QByteArray &encoded);

} // namespace PictureReader
