// The words of a failed download or removal, made from the reason the core ends with: each
// sentence as the player reads it in the console and the desktop notice.
#include "library/ui/LibraryTexts.h"

#include <QtTest>
#include <cerrno>

Q_DECLARE_METATYPE(DownloadFailure)
Q_DECLARE_METATYPE(RemovalFailure)

class LibraryTextsTest : public QObject {
    Q_OBJECT
private slots:
    void downloadFailures_data();
    void downloadFailures();
    void removalFailures_data();
    void removalFailures();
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

QTEST_GUILESS_MAIN(LibraryTextsTest)
#include "LibraryTextsTest.moc"
