#include "download/DownloadFigures.h"

#include <QCoreApplication>
#include <algorithm>

namespace DownloadFigures {

QString NumberText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

std::int64_t ProgressValue(std::int64_t received)
{
    return std::max<std::int64_t>(received, 0) / BytesPerMB;
}

std::int64_t ProgressMax(std::int64_t total)
{
    // An unknown size of -1 counts as 0 MB.
    return std::max<std::int64_t>(total, 0) / BytesPerMB;
}

std::int64_t SpeedBytesPerMs(std::int64_t received, std::int64_t elapsedMs)
{
    // Guards the division against a zero time. Later a rate below one byte per millisecond also
    // truncates to 0.
    if (elapsedMs <= 0 || received <= 0)
        return 0;
    return received / elapsedMs;
}

QString TitleLine(const QString &title)
{
    return QCoreApplication::translate("DownloadFigures", "Downloading:      %1").arg(title);
}

QString SizeText(std::int64_t total, const QLocale &locale)
{
    return QCoreApplication::translate("DownloadFigures", "Size: (%1 MB)").arg(NumberText(double(ProgressMax(total)), locale));
}

QString SizeLine(const QString &sizeText, std::int64_t received, const QLocale &locale)
{
    const std::int64_t tenths = std::max<std::int64_t>(received, 0) * 10 / 1024 / 1024;
    //: %1 is the size text ("Size: (... MB)"), %2 the megabytes received so far.
    return QCoreApplication::translate("DownloadFigures", "%1       Downloaded: (%2 MB)").arg(sizeText, NumberText(double(tenths) / 10, locale));
}

QString SpeedLine(std::int64_t speedBytesPerMs, const QLocale &locale)
{
    const std::int64_t hundredths = std::max<std::int64_t>(speedBytesPerMs, 0) * 100 / 1024;
    return QCoreApplication::translate("DownloadFigures", "Download speed: %1 MB/s").arg(NumberText(double(hundredths) / 100, locale));
}

QString RemainLine(std::int64_t totalMB, std::int64_t receivedMB, std::int64_t speedBytesPerMs)
{
    if (speedBytesPerMs <= 0)
        return QCoreApplication::translate("DownloadFigures", "Remain: -:-- min.");
    const std::int64_t remainMB = std::max<std::int64_t>(totalMB - receivedMB, 0);
    const auto seconds = static_cast<std::int64_t>(double(remainMB) / (double(speedBytesPerMs) / 1024));
    const std::int64_t rest = seconds % 60;
    //: Minutes and seconds left, as in "Remain: 3:07 min.".
    return QCoreApplication::translate("DownloadFigures", "Remain: %1:%2 min.")
        .arg(QString::number(seconds / 60), QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0')));
}

Texts ForProgress(const QString &title, const DownloadProgress &progress, const QLocale &locale)
{
    Texts texts;
    texts.ProgressValue = ProgressValue(progress.Received);
    texts.ProgressMax = ProgressMax(progress.Total);
    // Bytes kept from an earlier attempt are taken off, as they cost this transfer no time. When a
    // report holds nothing but kept bytes the speed is 0, and the remaining time shows dashes.
    const std::int64_t speed = SpeedBytesPerMs(progress.Received - progress.ResumedFrom, progress.ElapsedMs);
    texts.StatusLine = TitleLine(title);
    texts.SizeLine = SizeLine(SizeText(progress.Total, locale), progress.Received, locale);
    texts.SpeedLine = SpeedLine(speed, locale);
    texts.RemainLine = RemainLine(texts.ProgressMax, texts.ProgressValue, speed);
    return texts;
}

} // namespace DownloadFigures
