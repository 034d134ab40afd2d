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

QString OsErrorText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// An archive's raw name as the player reads it, in double quotes.
QString Quoted(const std::string &name)
{
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

// The megabytes of a size, rounded up.
QString InMB(std::int64_t bytes)
{
    constexpr std::int64_t MiB = 1024 * 1024;
    return QString::number(bytes / MiB + (bytes % MiB != 0));
}

QString DamageText(const ExtractionFailure &failure)
{
    switch (failure.Damage) {
    case ArchiveDamage::EndUnreadable:
        return QCoreApplication::translate("LibraryTexts", "its end cannot be read");
    case ArchiveDamage::NoEndRecord:
        return QCoreApplication::translate("LibraryTexts", "it has no end of central directory");
    case ArchiveDamage::Zip64EndUnreadable:
        return QCoreApplication::translate("LibraryTexts", "its zip64 end record cannot be read");
    case ArchiveDamage::DirectoryDoesNotFit:
        return QCoreApplication::translate("LibraryTexts", "its central directory does not fit in it");
    case ArchiveDamage::DirectoryUnreadable:
        return QCoreApplication::translate("LibraryTexts", "its central directory cannot be read");
    case ArchiveDamage::RecordCutShort:
        return QCoreApplication::translate("LibraryTexts", "a record of its central directory is cut short");
    case ArchiveDamage::ExtraFieldCutShort:
        return QCoreApplication::translate("LibraryTexts", "an extra field of its central directory is cut short");
    case ArchiveDamage::BeyondAnyFile:
        return QCoreApplication::translate("LibraryTexts", "an entry's size or place is beyond any file");
    case ArchiveDamage::ReadTwoWays:
        return QCoreApplication::translate("LibraryTexts", "its central directory can be read in two ways");
    case ArchiveDamage::OpenRefused:
        return failure.Text;
    }
    return {};
}

QString RefusalText(const ExtractionFailure &failure)
{
    switch (failure.Refusal) {
    case EntryRefusal::BadName:
        return EntryNameFaultText(failure.Name, QCoreApplication::translate("LibraryTexts", EntryNameFaultWords(failure.Name)));
    case EntryRefusal::FileWithFolderName:
        return QCoreApplication::translate("LibraryTexts", "it is a file with a folder name");
    case EntryRefusal::FolderWithoutSlash:
        return QCoreApplication::translate("LibraryTexts", "it is a folder without a final \"/\"");
    case EntryRefusal::SymbolicLink:
        return QCoreApplication::translate("LibraryTexts", "it is a symbolic link");
    case EntryRefusal::Device:
        return QCoreApplication::translate("LibraryTexts", "it is a device");
    case EntryRefusal::Fifo:
        return QCoreApplication::translate("LibraryTexts", "it is a FIFO");
    case EntryRefusal::NotRegular:
        return QCoreApplication::translate("LibraryTexts", "it is not a regular file or folder");
    case EntryRefusal::Encrypted:
        return QCoreApplication::translate("LibraryTexts", "it is encrypted");
    case EntryRefusal::SizeUnknown:
        return QCoreApplication::translate("LibraryTexts", "its size is unknown");
    case EntryRefusal::NamedTwice:
        return QCoreApplication::translate("LibraryTexts", "the name appears more than once");
    case EntryRefusal::FileAndFolder:
        return QCoreApplication::translate("LibraryTexts", "the name is both a file and a folder");
    case EntryRefusal::FolderWithData:
        return QCoreApplication::translate("LibraryTexts", "it is a folder with data");
    case EntryRefusal::CompressionUnsupported:
        return QCoreApplication::translate("LibraryTexts", "its compression method is not supported");
    case EntryRefusal::SizesBeyondAnyDisk:
        return QCoreApplication::translate("LibraryTexts", "the sizes of the entries add up beyond any disk");
    case EntryRefusal::OverlapsNext:
        return QCoreApplication::translate("LibraryTexts", "its data overlap those of %1").arg(Quoted(failure.Other));
    case EntryRefusal::ReachesDirectory:
        return QCoreApplication::translate("LibraryTexts", "its data reach into the central directory");
    case EntryRefusal::NoLocalHeader:
        return QCoreApplication::translate("LibraryTexts", "it has no local header where the central directory says");
    }
    return {};
}

QString WriteFaultText(const ExtractionFailure &failure)
{
    switch (failure.Write) {
    case EntryWriteFault::System:
        return QString::fromLocal8Bit(std::strerror(failure.OsError));
    case EntryWriteFault::LocalHeaderUnreadable:
        return QCoreApplication::translate("LibraryTexts", "its local header cannot be read");
    case EntryWriteFault::DataInDirectory:
        return QCoreApplication::translate("LibraryTexts", "its local header places its data in the central directory");
    case EntryWriteFault::DataOverNext:
        return QCoreApplication::translate("LibraryTexts", "its local header places its data over the next entry");
    case EntryWriteFault::HoldsMore:
        return QCoreApplication::translate("LibraryTexts", "it holds more data than its declared %1 bytes").arg(failure.Limit);
    case EntryWriteFault::EndsEarly:
        return QCoreApplication::translate("LibraryTexts", "it ends after %1 of its declared %2 bytes").arg(failure.Number).arg(failure.Limit);
    case EntryWriteFault::CrcMismatch:
        return QStringLiteral("CRC error"); // libzip's words, where it checks
    case EntryWriteFault::DataUnreadable:
        return QCoreApplication::translate("LibraryTexts", "its data cannot be read");
    case EntryWriteFault::DataDamaged:
        return QCoreApplication::translate("LibraryTexts", "its compressed data is damaged");
    case EntryWriteFault::ArchiveNotReopened:
        return QCoreApplication::translate("LibraryTexts", "the archive cannot be opened again: %1").arg(failure.Text);
    case EntryWriteFault::Library:
        return failure.Text;
    }
    return {};
}

QString PlacementText(const PlacementFailure &failure)
{
    const QString path = QString::fromStdString(failure.Path);
    switch (failure.Fault) {
    case PlacementFault::PathFailed:
        return QStringLiteral("%1: %2").arg(path, OsErrorText(failure.OsError));
    case PlacementFault::OutsideGameFolder:
        return QCoreApplication::translate("LibraryTexts", "%1 lies outside the game folder").arg(path);
    case PlacementFault::StagingNotMade:
        return QCoreApplication::translate("LibraryTexts", "the staging folder cannot be made: %1")
            .arg(QString::fromLocal8Bit(std::strerror(failure.OsError)));
    case PlacementFault::NotAssembled:
        return QCoreApplication::translate("LibraryTexts", "the new version cannot be assembled beside the game: %1").arg(QString::fromStdString(failure.Detail));
    case PlacementFault::NotSwitched:
        return QCoreApplication::translate("LibraryTexts", "the new version cannot be put in place: %1").arg(QString::fromStdString(failure.Detail));
    }
    return {};
}

} // namespace

QString ExtractionFaultText(const ExtractionFailure &failure)
{
    switch (failure.Fault) {
    case ExtractionFault::ArchiveUnreadable:
        return failure.OsError == 0
                 ? QCoreApplication::translate("LibraryTexts", "the archive cannot be read")
                 : QCoreApplication::translate("LibraryTexts", "the archive cannot be read: %1").arg(OsErrorText(failure.OsError));
    case ExtractionFault::ArchiveDamaged:
        return QCoreApplication::translate("LibraryTexts", "the archive is damaged: %1").arg(DamageText(failure));
    case ExtractionFault::EntryUnreadable:
        return QCoreApplication::translate("LibraryTexts", "entry %1 of the archive cannot be read").arg(failure.Number);
    case ExtractionFault::EntryRefused:
        return QCoreApplication::translate("LibraryTexts", "the archive entry %1 is refused: %2").arg(Quoted(failure.Entry), RefusalText(failure));
    case ExtractionFault::AllEntriesShareData:
        return QCoreApplication::translate("LibraryTexts", "the archive is refused: all of its %1 entries share the same data").arg(failure.Number);
    case ExtractionFault::UnpacksTooLarge:
        return QCoreApplication::translate("LibraryTexts", "the archive unpacks to %1 MB, more than the %2 MB the game may take")
            .arg(InMB(failure.Number), InMB(failure.Limit));
    case ExtractionFault::NoRoom:
        return QCoreApplication::translate("LibraryTexts", "the disk has not enough free space for its %1 MB").arg(InMB(failure.Number));
    case ExtractionFault::SystemFailed:
        return QString::fromLocal8Bit(std::strerror(failure.OsError));
    case ExtractionFault::ArchiveNotReopened:
        return QCoreApplication::translate("LibraryTexts", "the archive cannot be opened again");
    case ExtractionFault::FolderNotMade:
        return QCoreApplication::translate("LibraryTexts", "the folder %1 cannot be made").arg(Quoted(failure.Entry));
    case ExtractionFault::EntryNotExtracted:
        return QCoreApplication::translate("LibraryTexts", "the archive entry %1 cannot be extracted: %2").arg(Quoted(failure.Entry), WriteFaultText(failure));
    case ExtractionFault::ArchiveChanged:
        return QCoreApplication::translate("LibraryTexts", "the archive changed during its download");
    case ExtractionFault::StagingFailed:
        return PlacementText(failure.Placement);
    case ExtractionFault::NotPlaced:
        return QCoreApplication::translate("LibraryTexts", "the game folder cannot be filled: %1").arg(PlacementText(failure.Placement));
    }
    return {};
}

QString ExtractionFailedText(const ExtractionFailure &failure)
{
    // Whole sentences, not a word put into one: the languages bend the rest around the noun.
    const QString folder = QDir::toNativeSeparators(failure.Folder);
    return (failure.Mode == ExtractionMode::Install
                ? QCoreApplication::translate("LibraryTexts", "Installation of %1 failed: %2.")
                : QCoreApplication::translate("LibraryTexts", "Update of %1 failed: %2."))
        .arg(folder, ExtractionFaultText(failure));
}

QString DownloadFaultText(const DownloadFailure &failure)
{
    switch (failure.Fault) {
    case DownloadFault::NotAPlainName:
        return QCoreApplication::translate("LibraryTexts", "not a plain file name");
    case DownloadFault::RangesNotServed:
        return QCoreApplication::translate("LibraryTexts", "the server does not serve parts of the file");
    case DownloadFault::NoBytesThere:
        return QCoreApplication::translate("LibraryTexts", "the file has no bytes there");
    case DownloadFault::PartTooLong:
        return QCoreApplication::translate("LibraryTexts", "the part is longer than %1 bytes").arg(failure.Limit);
    case DownloadFault::NotThePartAsked:
        return QCoreApplication::translate("LibraryTexts", "the server did not send the part asked for");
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
