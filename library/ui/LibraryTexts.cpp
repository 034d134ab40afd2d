// The words of the failures the library's core jobs end with (see LibraryTexts.h).
#include "library/ui/LibraryTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <cstring>
#include <system_error>

namespace {

QString FileStepText(DownloadFileStep step)
{
    switch (step) {
    case DownloadFileStep::Create:
        return QCoreApplication::translate("LibraryTexts", "the download file cannot be created");
    case DownloadFileStep::OpenKeptPart:
        return QCoreApplication::translate("LibraryTexts", "the kept part of the download cannot be opened");
    case DownloadFileStep::Write:
        return QCoreApplication::translate("LibraryTexts", "the download file cannot be written");
    case DownloadFileStep::PutInPlace:
        return QCoreApplication::translate("LibraryTexts", "the download file cannot be put in place");
    }
    return {};
}

} // namespace

QString DownloadFaultText(const DownloadFailure &failure)
{
    switch (failure.Fault) {
    case DownloadFault::NotAPlainName:
        return QCoreApplication::translate("LibraryTexts", "not a plain file name");
    case DownloadFault::HttpStatus:
        return QCoreApplication::translate("LibraryTexts", "the server answered with HTTP status %1").arg(failure.Number);
    case DownloadFault::AnnouncedTooLarge:
        return QCoreApplication::translate("LibraryTexts", "the server announced %1 bytes, more than the %2 this file may have")
            .arg(failure.Number)
            .arg(failure.Limit);
    case DownloadFault::ReplyLengthDiffers:
        return QCoreApplication::translate("LibraryTexts", "the server announced %1 bytes, then sent a reply of %2 bytes")
            .arg(failure.Number)
            .arg(failure.Limit);
    case DownloadFault::MoreThanAllowed:
        return QCoreApplication::translate("LibraryTexts", "the server sent more than the %1 bytes this file may have").arg(failure.Limit);
    case DownloadFault::MoreThanAnnounced:
        return QCoreApplication::translate("LibraryTexts", "the server sent more than the announced %1 bytes").arg(failure.Limit);
    case DownloadFault::EndedEarly:
        return QCoreApplication::translate("LibraryTexts", "the file ended after %1 of the announced %2 bytes").arg(failure.Number).arg(failure.Limit);
    case DownloadFault::WrongRange:
        return QCoreApplication::translate("LibraryTexts", "the server sent the range \"%1\" instead of \"%2\"").arg(failure.Text, failure.Other);
    case DownloadFault::NoRoom:
        return QCoreApplication::translate("LibraryTexts", "the disk has not enough free space for its %1 bytes").arg(failure.Number);
    case DownloadFault::Stalled:
        return QCoreApplication::translate("LibraryTexts", "no data arrived for %1 s").arg(QString::number(failure.Seconds, 'g', 6));
    case DownloadFault::ConnectionClosed:
        return QCoreApplication::translate("LibraryTexts", "the connection closed after %1 of %2 bytes").arg(failure.Number).arg(failure.Limit);
    case DownloadFault::Transport:
        return failure.Text;
    case DownloadFault::FileError:
        return QStringLiteral("%1: %2").arg(FileStepText(failure.Step), QString::fromLocal8Bit(std::strerror(failure.OsError)));
    case DownloadFault::FolderNotMade:
        return QCoreApplication::translate("LibraryTexts", "the folder %1 cannot be made").arg(failure.Text);
    }
    return {};
}

QString DownloadFailedText(const DownloadFailure &failure)
{
    if (failure.Fault == DownloadFault::NotAPlainName)
        return QCoreApplication::translate("LibraryTexts", "Download of %1 refused: %2.").arg(failure.File, DownloadFaultText(failure));
    QString text = QCoreApplication::translate("LibraryTexts", "Download of %1 failed: %2.").arg(QDir::toNativeSeparators(failure.File), DownloadFaultText(failure));
    if (failure.KeptBytes > 0)
        text += QCoreApplication::translate("LibraryTexts", " The %1 MB downloaded are kept; the next download continues from there.")
                    .arg(failure.KeptBytes / (1024 * 1024));
    return text;
}

QString RemovalFailedText(const RemovalFailure &failure)
{
    const QString path = QDir::toNativeSeparators(failure.Path);
    const QString why = failure.Fault == RemovalFault::OutsideRoot
                          ? QCoreApplication::translate("LibraryTexts", "%1 is not inside %2; nothing was removed").arg(path, QDir::toNativeSeparators(failure.Root))
                          : QString::fromStdString(std::system_category().message(failure.OsError));
    return QCoreApplication::translate("LibraryTexts", "Removing %1 failed: %2.").arg(path, why);
}
