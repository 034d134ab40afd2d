// The words of a failed download, extraction or removal, made from the reason the core ends with: each
// sentence as the player reads it in the console and the desktop notice.
#include "library/ui/LibraryTexts.h"

#include <QtTest>
#include <cerrno>

Q_DECLARE_METATYPE(DownloadFailure)
Q_DECLARE_METATYPE(RemovalFailure)
Q_DECLARE_METATYPE(ExtractionFailure)

class LibraryTextsTest : public QObject {
    Q_OBJECT
private slots:
    void downloadFailures_data();
    void downloadFailures();
    void removalFailures_data();
    void removalFailures();
    void extractionFailures_data();
    void extractionFailures();
    void entryNameRefusals_data();
    void entryNameRefusals();
};

void LibraryTextsTest::downloadFailures_data()
{
    QTest::addColumn<DownloadFailure>("failure");
    QTest::addColumn<QString>("text");
    const QString file = QStringLiteral("/home/p/Temp/job-1/Game.zip");
    const auto row = [&](const char *name, DownloadFailure failure, const char *why) {
        failure.File = file;
        QTest::newRow(name) << failure
                            << QStringLiteral("Download of %1 failed: %2.").arg(file, QString::fromUtf8(why));
    };
    row("refused status", {.Fault = DownloadFault::HttpStatus, .Number = 404}, "the server answered with HTTP status 404");
    row("no parts served", {.Fault = DownloadFault::RangesNotServed}, "the server does not serve parts of the file");
    row("no bytes at the part", {.Fault = DownloadFault::NoBytesThere}, "the file has no bytes there");
    row("part too long", {.Fault = DownloadFault::PartTooLong, .Limit = 65536}, "the part is longer than 65536 bytes");
    row("not the part asked", {.Fault = DownloadFault::NotThePartAsked}, "the server did not send the part asked for");
    row("announced beyond the bound", {.Fault = DownloadFault::AnnouncedTooLarge, .Number = 524288, .Limit = 524287},
        "the server announced 524288 bytes, more than the 524287 this file may have");
    row("reply of another length", {.Fault = DownloadFault::ReplyLengthDiffers, .Number = 262144, .Limit = 102400},
        "the server announced 262144 bytes, then sent a reply of 102400 bytes");
    row("more than allowed", {.Fault = DownloadFault::MoreThanAllowed, .Limit = 262144},
        "the server sent more than the 262144 bytes this file may have");
    row("more than announced", {.Fault = DownloadFault::MoreThanAnnounced, .Limit = 1000},
        "the server sent more than the announced 1000 bytes");
    row("ended early", {.Fault = DownloadFault::EndedEarly, .Number = 10, .Limit = 1000},
        "the file ended after 10 of the announced 1000 bytes");
    row("another range",
        {.Fault = DownloadFault::WrongRange, .Text = QStringLiteral("bytes 0-9/20"), .Other = QStringLiteral("bytes 10-19/20")},
        "the server sent the range \"bytes 0-9/20\" instead of \"bytes 10-19/20\"");
    row("no room", {.Fault = DownloadFault::NoRoom, .Number = 2097152}, "the disk has not enough free space for its 2097152 bytes");
    row("stalled half a second", {.Fault = DownloadFault::Stalled, .Seconds = 0.5}, "no data arrived for 0.5 s");
    row("stalled a minute", {.Fault = DownloadFault::Stalled, .Seconds = 60}, "no data arrived for 60 s");
    row("connection closed", {.Fault = DownloadFault::ConnectionClosed, .Number = 131072, .Limit = 262144},
        "the connection closed after 131072 of 262144 bytes");
    row("transport", {.Fault = DownloadFault::Transport, .Text = QStringLiteral("Could not resolve host: h")},
        "Could not resolve host: h");
    row("disk full", {.Fault = DownloadFault::FileError, .Step = DownloadFileStep::Write, .OsError = ENOSPC},
        "the download file cannot be written: No space left on device");
    row("part not opened", {.Fault = DownloadFault::FileError, .Step = DownloadFileStep::OpenKeptPart, .OsError = EACCES},
        "the kept part of the download cannot be opened: Permission denied");

    QTest::newRow("kept for the next download")
        << DownloadFailure{.Fault = DownloadFault::ConnectionClosed, .Number = 3 << 20, .Limit = 8 << 20, .File = file,
                           .KeptBytes = (3 << 20) + 5}
        << QStringLiteral("Download of /home/p/Temp/job-1/Game.zip failed: the connection closed after 3145728 of 8388608 "
                          "bytes. The 3 MB downloaded are kept; the next download continues from there.");
    QTest::newRow("folder not made")
        << DownloadFailure{.Fault = DownloadFault::FolderNotMade, .Text = QStringLiteral("/home/p/Temp/job-1"),
                           .File = QStringLiteral("Game.zip")}
        << QStringLiteral("Download of Game.zip failed: the folder /home/p/Temp/job-1 cannot be made.");
    QTest::newRow("not a plain name")
        << DownloadFailure{.Fault = DownloadFault::NotAPlainName, .File = QStringLiteral("/home/p/Temp/../x")}
        << QStringLiteral("Download of /home/p/Temp/../x refused: not a plain file name.");
}

void LibraryTextsTest::downloadFailures()
{
    QFETCH(DownloadFailure, failure);
    QFETCH(QString, text);
    QCOMPARE(DownloadFailedText(failure), text);
}

void LibraryTextsTest::removalFailures_data()
{
    QTest::addColumn<RemovalFailure>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("outside the root")
        << RemovalFailure{RemovalFault::OutsideRoot, QStringLiteral("/p/Games/../etc"), QStringLiteral("/p/Games")}
        << QStringLiteral("Removing /p/Games/../etc failed: /p/Games/../etc is not inside /p/Games; nothing was removed.");
    QTest::newRow("not permitted")
        << RemovalFailure{RemovalFault::NotRemoved, QStringLiteral("/p/Games/Game"), QStringLiteral("/p/Games"), EACCES}
        << QStringLiteral("Removing /p/Games/Game failed: Permission denied.");
    QTest::newRow("a game's file kept busy")
        << RemovalFailure{RemovalFault::NotRemoved, QStringLiteral("/p/Games/Game/data/x.pak"), QStringLiteral("/p/Games/Game"), EBUSY}
        << QStringLiteral("Removing /p/Games/Game/data/x.pak failed: Device or resource busy.");
}

void LibraryTextsTest::removalFailures()
{
    QFETCH(RemovalFailure, failure);
    QFETCH(QString, text);
    QCOMPARE(RemovalFailedText(failure), text);
}

namespace {

ExtractionFailure Refused(const char *entry, EntryRefusal why)
{
    return RefusedEntry(entry, why);
}

ExtractionFailure NotWritten(const char *entry, EntryWriteFault why, std::int64_t number = 0, std::int64_t limit = 0)
{
    ExtractionFailure failure = FailureOf(ExtractionFault::EntryNotExtracted, number, limit);
    failure.Entry = entry;
    failure.Write = why;
    return failure;
}

} // namespace

// Each reason an extraction ends with, as the player reads it after "Installation of Game
// failed: " (the mode and the game's folder are rows of their own at the end).
void LibraryTextsTest::extractionFailures_data()
{
    QTest::addColumn<ExtractionFailure>("failure");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, ExtractionFailure failure, const char *why) {
        failure.Folder = QStringLiteral("Game");
        QTest::newRow(name) << failure << QStringLiteral("Installation of Game failed: %1.").arg(QString::fromUtf8(why));
    };
    row("archive missing", SystemFailure(ExtractionFault::ArchiveUnreadable, ENOENT),
        "the archive cannot be read: No such file or directory");
    row("archive unreadable", FailureOf(ExtractionFault::ArchiveUnreadable), "the archive cannot be read");
    row("no end record", DamagedArchive(ArchiveDamage::NoEndRecord), "the archive is damaged: it has no end of central directory");
    row("end unreadable", DamagedArchive(ArchiveDamage::EndUnreadable), "the archive is damaged: its end cannot be read");
    row("zip64 end unreadable", DamagedArchive(ArchiveDamage::Zip64EndUnreadable),
        "the archive is damaged: its zip64 end record cannot be read");
    row("directory outside the file", DamagedArchive(ArchiveDamage::DirectoryDoesNotFit),
        "the archive is damaged: its central directory does not fit in it");
    row("directory unreadable", DamagedArchive(ArchiveDamage::DirectoryUnreadable),
        "the archive is damaged: its central directory cannot be read");
    row("record cut short", DamagedArchive(ArchiveDamage::RecordCutShort),
        "the archive is damaged: a record of its central directory is cut short");
    row("extra field cut short", DamagedArchive(ArchiveDamage::ExtraFieldCutShort),
        "the archive is damaged: an extra field of its central directory is cut short");
    row("beyond any file", DamagedArchive(ArchiveDamage::BeyondAnyFile),
        "the archive is damaged: an entry's size or place is beyond any file");
    row("read two ways", DamagedArchive(ArchiveDamage::ReadTwoWays),
        "the archive is damaged: its central directory can be read in two ways");
    row("libzip refused it", DamagedArchive(ArchiveDamage::OpenRefused, QStringLiteral("Not a zip archive")),
        "the archive is damaged: Not a zip archive");
    row("entry unreadable", FailureOf(ExtractionFault::EntryUnreadable, 7), "entry 7 of the archive cannot be read");

    ExtractionFailure badName = Refused("../evil", EntryRefusal::BadName);
    badName.Name = EntryNameFault::BadComponent;
    row("bad name", badName, "the archive entry \"../evil\" is refused: its name has an empty, \".\" or \"..\" component");
    // A raw name that is not UTF-8 reads as replacement characters, never as other bytes.
    ExtractionFailure control = Refused("ev\x01il\xff", EntryRefusal::BadName);
    control.Name = EntryNameFault::ControlCharacter;
    row("control character", control, "the archive entry \"ev\x01il\xef\xbf\xbd\" is refused: its name holds a control character");
    row("file with a folder name", Refused("a/", EntryRefusal::FileWithFolderName),
        "the archive entry \"a/\" is refused: it is a file with a folder name");
    row("folder without slash", Refused("a", EntryRefusal::FolderWithoutSlash),
        "the archive entry \"a\" is refused: it is a folder without a final \"/\"");
    row("link", Refused("lib2", EntryRefusal::SymbolicLink), "the archive entry \"lib2\" is refused: it is a symbolic link");
    row("device", Refused("d", EntryRefusal::Device), "the archive entry \"d\" is refused: it is a device");
    row("fifo", Refused("f", EntryRefusal::Fifo), "the archive entry \"f\" is refused: it is a FIFO");
    row("socket", Refused("s", EntryRefusal::NotRegular), "the archive entry \"s\" is refused: it is not a regular file or folder");
    row("encrypted", Refused("e.bin", EntryRefusal::Encrypted), "the archive entry \"e.bin\" is refused: it is encrypted");
    row("size unknown", Refused("u", EntryRefusal::SizeUnknown), "the archive entry \"u\" is refused: its size is unknown");
    row("named twice", Refused("dupA.txt", EntryRefusal::NamedTwice),
        "the archive entry \"dupA.txt\" is refused: the name appears more than once");
    row("file and folder", Refused("data/", EntryRefusal::FileAndFolder),
        "the archive entry \"data/\" is refused: the name is both a file and a folder");
    row("folder with data", Refused("f/", EntryRefusal::FolderWithData), "the archive entry \"f/\" is refused: it is a folder with data");
    row("compression", Refused("x.lz", EntryRefusal::CompressionUnsupported),
        "the archive entry \"x.lz\" is refused: its compression method is not supported");
    row("sizes overflow", Refused("b.dat", EntryRefusal::SizesBeyondAnyDisk),
        "the archive entry \"b.dat\" is refused: the sizes of the entries add up beyond any disk");
    row("overlap", RefusedEntry("a.bin", EntryRefusal::OverlapsNext, "b.txt"),
        "the archive entry \"a.bin\" is refused: its data overlap those of \"b.txt\"");
    row("into the directory", Refused("last.txt", EntryRefusal::ReachesDirectory),
        "the archive entry \"last.txt\" is refused: its data reach into the central directory");
    row("no local header", Refused("g", EntryRefusal::NoLocalHeader),
        "the archive entry \"g\" is refused: it has no local header where the central directory says");
    row("one shared stream", FailureOf(ExtractionFault::AllEntriesShareData, 5),
        "the archive is refused: all of its 5 entries share the same data");

    constexpr std::int64_t MiB = 1024 * 1024;
    row("beyond the bound", FailureOf(ExtractionFault::UnpacksTooLarge, 3 * MiB + 1000, 3 * MiB),
        "the archive unpacks to 4 MB, more than the 3 MB the game may take");
    row("one byte beyond the bound", FailureOf(ExtractionFault::UnpacksTooLarge, 3 * MiB + 1, 3 * MiB),
        "the archive unpacks to 4 MB, more than the 3 MB the game may take");
    row("a huge declaration", FailureOf(ExtractionFault::UnpacksTooLarge, std::int64_t(1) << 62, std::int64_t(1) << 30),
        "the archive unpacks to 4398046511104 MB, more than the 1024 MB the game may take");
    row("no room", FailureOf(ExtractionFault::NoRoom, 2 * MiB), "the disk has not enough free space for its 2 MB");
    row("no memory", SystemFailure(ExtractionFault::SystemFailed, ENOMEM), "Cannot allocate memory");
    row("not reopened", FailureOf(ExtractionFault::ArchiveNotReopened), "the archive cannot be opened again");
    ExtractionFailure folder = FailureOf(ExtractionFault::FolderNotMade);
    folder.Entry = "lib/x";
    row("folder not made", folder, "the folder \"lib/x\" cannot be made");
    row("archive changed", FailureOf(ExtractionFault::ArchiveChanged), "the archive changed during its download");

    row("disk refused a write", [] {
        ExtractionFailure failure = NotWritten("Game.exe", EntryWriteFault::System);
        failure.OsError = EFBIG;
        return failure;
    }(), "the archive entry \"Game.exe\" cannot be extracted: File too large");
    row("local header unreadable", NotWritten("a", EntryWriteFault::LocalHeaderUnreadable),
        "the archive entry \"a\" cannot be extracted: its local header cannot be read");
    row("data in the directory", NotWritten("a.bin", EntryWriteFault::DataInDirectory),
        "the archive entry \"a.bin\" cannot be extracted: its local header places its data in the central directory");
    row("data over the next", NotWritten("a.bin", EntryWriteFault::DataOverNext),
        "the archive entry \"a.bin\" cannot be extracted: its local header places its data over the next entry");
    row("holds more", NotWritten("victim.bin", EntryWriteFault::HoldsMore, 0, 1000),
        "the archive entry \"victim.bin\" cannot be extracted: it holds more data than its declared 1000 bytes");
    row("ends early", NotWritten("inflated.txt", EntryWriteFault::EndsEarly, 150000, 150001),
        "the archive entry \"inflated.txt\" cannot be extracted: it ends after 150000 of its declared 150001 bytes");
    row("crc", NotWritten("file21", EntryWriteFault::CrcMismatch), "the archive entry \"file21\" cannot be extracted: CRC error");
    row("data unreadable", NotWritten("a", EntryWriteFault::DataUnreadable),
        "the archive entry \"a\" cannot be extracted: its data cannot be read");
    row("data damaged", NotWritten("streamed.pak", EntryWriteFault::DataDamaged),
        "the archive entry \"streamed.pak\" cannot be extracted: its compressed data is damaged");
    row("worker's handle", [] {
        ExtractionFailure failure = NotWritten("packed.bz2", EntryWriteFault::ArchiveNotReopened);
        failure.Text = QStringLiteral("Read error");
        return failure;
    }(), "the archive entry \"packed.bz2\" cannot be extracted: the archive cannot be opened again: Read error");
    row("libzip's words", [] {
        ExtractionFailure failure = NotWritten("packed.bz2", EntryWriteFault::Library);
        failure.Text = QStringLiteral("CRC error");
        return failure;
    }(), "the archive entry \"packed.bz2\" cannot be extracted: CRC error");

    row("games folder not made",
        PlacementFailed(ExtractionFault::StagingFailed, {PlacementFault::PathFailed, "/p/Games", EACCES}),
        "/p/Games: Permission denied");
    row("staging not made", PlacementFailed(ExtractionFault::StagingFailed, {PlacementFault::StagingNotMade, {}, ENOSPC}),
        "the staging folder cannot be made: No space left on device");
    row("not placed", PlacementFailed(ExtractionFault::NotPlaced, {PlacementFault::PathFailed, "/p/Games/Game/lib", ENOTEMPTY}),
        "the game folder cannot be filled: /p/Games/Game/lib: Directory not empty");
    row("placed outside", PlacementFailed(ExtractionFault::NotPlaced, {PlacementFault::OutsideGameFolder, "/p/Games/x", 0}),
        "the game folder cannot be filled: /p/Games/x lies outside the game folder");
    row("update not assembled beside the game",
        PlacementFailed(ExtractionFault::StagingFailed, {PlacementFault::NotAssembled, "/p/Games/Game.staging", 0, "Too many links"}),
        "the new version cannot be assembled beside the game: Too many links");
    row("update not switched in",
        PlacementFailed(ExtractionFault::StagingFailed, {PlacementFault::NotSwitched, "/p/Games/Game", 0, "Invalid argument"}),
        "the new version cannot be put in place: Invalid argument");

    ExtractionFailure update = FailureOf(ExtractionFault::ArchiveChanged);
    update.Mode = ExtractionMode::Update;
    update.Folder = QStringLiteral("Neon Courier");
    QTest::newRow("an update") << update
                               << QStringLiteral("Update of Neon Courier failed: the archive changed during its download.");
}

void LibraryTextsTest::extractionFailures()
{
    QFETCH(ExtractionFailure, failure);
    QFETCH(QString, text);
    QCOMPARE(ExtractionFailedText(failure), text);
}

// The entry name rule's words: the library's texts and the version manifest's messages use
// this one wording.
void LibraryTextsTest::entryNameRefusals_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("its name is empty or longer than 4096 bytes");
    QTest::newRow("too long") << QByteArray(4097, 'a') << QStringLiteral("its name is empty or longer than 4096 bytes");
    QTest::newRow("absolute") << QByteArray("/etc/x") << QStringLiteral("its name is an absolute path");
    QTest::newRow("delete") << QByteArray("a\x7f") << QStringLiteral("its name holds a control character");
    QTest::newRow("backslash") << QByteArray("a\\b") << QStringLiteral("its name holds a backslash");
    QTest::newRow("colon") << QByteArray("C:x") << QStringLiteral("its name holds a colon");
    QTest::newRow("dot dot") << QByteArray("a/../b") << QStringLiteral("its name has an empty, \".\" or \"..\" component");
    QTest::newRow("empty component") << QByteArray("a//b") << QStringLiteral("its name has an empty, \".\" or \"..\" component");
}

void LibraryTextsTest::entryNameRefusals()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    const auto refused = RefuseEntryName(std::string_view(name.constData(), std::size_t(name.size())));
    QVERIFY(refused);
    QCOMPARE(EntryNameFaultText(*refused), text);
}

QTEST_GUILESS_MAIN(LibraryTextsTest)
#include "LibraryTextsTest.moc"
