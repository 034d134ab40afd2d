// The words of the failures the library's core jobs end with (see LibraryTexts.h).
#include "library/ui/LibraryTexts.h"

#include <QDir>
#include <cstring>
#include <system_error>

namespace {

QString FileStepText(DownloadFileStep step)
{
    switch (step) {
    case DownloadFileStep::Create:
        return QStringLiteral("the download file cannot be created");
    case DownloadFileStep::OpenKeptPart:
        return QStringLiteral("the kept part of the download cannot be opened");
    case DownloadFileStep::Write:
        return QStringLiteral("the download file cannot be written");
    case DownloadFileStep::PutInPlace:
        return QStringLiteral("the download file cannot be put in place");
    }
    return {};
}

} // namespace

QString DownloadFaultText(const DownloadFailure &failure)
{
    switch (failure.Fault) {
    case DownloadFault::NotAPlainName:
        return QStringLiteral("not a plain file name");
    case DownloadFault::HttpStatus:
        return QStringLiteral("the server answered with HTTP status %1").arg(failure.Number);
    case DownloadFault::AnnouncedTooLarge:
        return QStringLiteral("the server announced %1 bytes, more than the %2 this file may have")
            .arg(failure.Number)
            .arg(failure.Limit);
    case DownloadFault::ReplyLengthDiffers:
        return QStringLiteral("the server announced %1 bytes, then sent a reply of %2 bytes")
            .arg(failure.Number)
            .arg(failure.Limit);
    case DownloadFault::MoreThanAllowed:
        return QStringLiteral("the server sent more than the %1 bytes this file may have").arg(failure.Limit);
    case DownloadFault::MoreThanAnnounced:
        return QStringLiteral("the server sent more than the announced %1 bytes").arg(failure.Limit);
    case DownloadFault::EndedEarly:
        return QStringLiteral("the file ended after %1 of the announced %2 bytes").arg(failure.Number).arg(failure.Limit);
    case DownloadFault::WrongRange:
        return QStringLiteral("the server sent the range \"%1\" instead of \"%2\"").arg(failure.Text, failure.Other);
    case DownloadFault::NoRoom:
        return QStringLiteral("the disk has not enough free space for its %1 bytes").arg(failure.Number);
    case DownloadFault::Stalled:
        return QStringLiteral("no data arrived for %1 s").arg(QString::number(failure.Seconds, 'g', 6));
    case DownloadFault::ConnectionClosed:
        return QStringLiteral("the connection closed after %1 of %2 bytes").arg(failure.Number).arg(failure.Limit);
    case DownloadFault::Transport:
        return failure.Text;
    case DownloadFault::FileError:
        return QStringLiteral("%1: %2").arg(FileStepText(failure.Step), QString::fromLocal8Bit(std::strerror(failure.OsError)));
    case DownloadFault::FolderNotMade:
        return QStringLiteral("the folder %1 cannot be made").arg(failure.Text);
    }
    return {};
}

QString DownloadFailedText(const DownloadFailure &failure)
{
    if (failure.Fault == DownloadFault::NotAPlainName)
        return QStringLiteral("Download of %1 refused: %2.").arg(failure.File, DownloadFaultText(failure));
    QString text = QStringLiteral("Download of %1 failed: %2.").arg(QDir::toNativeSeparators(failure.File), DownloadFaultText(failure));
    if (failure.KeptBytes > 0)
        text += QStringLiteral(" The %1 MB downloaded are kept; the next download continues from there.")
                    .arg(failure.KeptBytes / (1024 * 1024));
    return text;
}

QString RemovalFailedText(const RemovalFailure &failure)
{
    const QString path = QDir::toNativeSeparators(failure.Path);
    const QString why = failure.Fault == RemovalFault::OutsideRoot
                          ? QStringLiteral("%1 is not inside %2; nothing was removed").arg(path, QDir::toNativeSeparators(failure.Root))
                          : QString::fromStdString(std::system_category().message(failure.OsError));
    return QStringLiteral("Removing %1 failed: %2.").arg(path, why);
}
