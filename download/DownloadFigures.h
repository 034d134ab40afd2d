// The texts and numbers of the download bar, computed from a progress report.
// Sizes are MB of 1,048,576 bytes; the speed is bytes per millisecond.
#pragma once

#include "download/DownloadProgress.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace DownloadFigures {

inline constexpr std::int64_t BytesPerMB = 1024 * 1024;

// A value in general form: up to 15 significant digits, no trailing zeros, the locale's
// decimal separator, no group separators ("10", "12.3", "0.97").
QString NumberText(double value, const QLocale &locale = QLocale());

// Whole MB, truncated: the bar's value for `received` and its maximum for `total`.
std::int64_t ProgressValue(std::int64_t received);
std::int64_t ProgressMax(std::int64_t total);

// Bytes per millisecond since the transfer started; 0 while no millisecond has passed.
std::int64_t SpeedBytesPerMs(std::int64_t received, std::int64_t elapsedMs);

QString TitleLine(const QString &title);
QString SizeText(std::int64_t total, const QLocale &locale = QLocale());
QString SizeLine(const QString &sizeText, std::int64_t received, const QLocale &locale = QLocale());
QString SpeedLine(std::int64_t speedBytesPerMs, const QLocale &locale = QLocale());

// Remaining time from whole MB left and the speed; "Remain: -:-- min." while the speed is 0
// (under one byte per millisecond), when no estimate can be made.
QString RemainLine(std::int64_t totalMB, std::int64_t receivedMB, std::int64_t speedBytesPerMs);

// The four lines and the two bar numbers of one report, as the download bar shows them.
struct Texts {
    QString StatusLine;
    QString SizeLine;
    QString SpeedLine;
    QString RemainLine;
    std::int64_t ProgressValue = 0;
    std::int64_t ProgressMax = 0;
};
Texts ForProgress(const QString &title, const DownloadProgress &progress,
                  const QLocale &locale = QLocale());

} // namespace DownloadFigures
