// The Social screen's QR code picture: the modules in dark ink on a white square with the
// quiet zone scanners need around them.
#pragma once

#include "platform/QrCode.h"

#include <QImage>

inline constexpr int QrQuietZoneModules = 4;

// pixelsPerModule pixels for every module; a null image for an empty matrix.
QImage QrCodePicture(const QrMatrix &matrix, int pixelsPerModule);
