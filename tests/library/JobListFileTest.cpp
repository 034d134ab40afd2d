// The job list on the disk: the text's lines as a restart reads them (damaged and foreign ones
// left out), and the file written off the UI thread, whole, the last save winning.
#include "library/JobListFile.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using K = GameJobKind;
using L = ListedJobState;

TEST(JobListText, WhatIsWrittenReadsBackInItsOrderHeldAsQueued)
{
    const std::vector<ListedJob> jobs{{"Game02", K::Install, L::Paused},
                                      {"Game01", K::Update, L::Queued},
                                      {"Game07", K::Install, L::Held},
                                      {"Gone", K::Delete, L::Queued},          // never listed again
                                      {"../Games", K::Install, L::Queued},     // not a folder name
                                      {".launcher", K::LauncherUpdate, L::Queued}};
    const QByteArray text = JobListText::Write(jobs);
    EXPECT_EQ(text, "Quorvel jobs 1\nInstall Paused Game02\nUpdate Queued Game01\nInstall Queued Game07\n");
    EXPECT_EQ(JobListText::Read(text), (std::vector<ListedJob>{{"Game02", K::Install, L::Paused},
                                                               {"Game01", K::Update, L::Queued},
                                                               {"Game07", K::Install, L::Queued}}));
}

TEST(JobListText, LinesItDoesNotKnowAreLeftOut)
{
    struct Case {
        const char *Text;
        std::vector<ListedJob> Jobs;
    } cases[] = {
        {"", {}},
        {"Quorvel jobs 2\nInstall Queued Game01\n", {}}, // a later format
        {"Install Queued Game01\n", {}},                  // no first line
        {"Quorvel jobs 1\nInstall Queued Game01", {{"Game01", K::Install, L::Queued}}}, // no last newline
        {"Quorvel jobs 1\nDelete Queued Game01\nInstall Later Game02\nInstall Queued\n", {}},
        {"Quorvel jobs 1\nInstall Queued Game 03\n", {{"Game 03", K::Install, L::Queued}}}, // blanks inside
        {"Quorvel jobs 1\nInstall Queued  Game03\nInstall Queued a/b\nInstall Queued ..\n", {}},
        {"Quorvel jobs 1\nInstall Paused Game01\nUpdate Queued Game01\n", {{"Game01", K::Install, L::Paused}}},
        {"Quorvel jobs 1\r\nInstall Queued Game01\r\n", {}}, // another line end: not this format
    };
    for (const Case &c : cases)
        EXPECT_EQ(JobListText::Read(c.Text), c.Jobs) << c.Text;
}

std::vector<ListedJob> LoadFrom(JobListFile &file)
{
    std::optional<std::vector<ListedJob>> got;
    QObject::connect(&file, &JobListFile::loaded, [&](const std::vector<ListedJob> &jobs) { got = jobs; });
    file.Load();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (got)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(got);
    return got.value_or(std::vector<ListedJob>{});
}

TEST(JobListFile, SavesWholeAndTheNextStartReadsTheLastSave)
{
    QTemporaryDir folder;
    {
        JobListFile file(folder.path().toStdString());
        EXPECT_TRUE(LoadFrom(file).empty()); // no file yet
        for (int i = 0; i < 50; ++i)
            file.Save({{"Game" + std::to_string(i), K::Install, L::Queued}});
        file.Save({{"Game01", K::Install, L::Paused}, {"Game02", K::Update, L::Held}});
    } // the end writes what is left
    // What a kill in the middle of a replacement leaves beside the file goes at the next load.
    QFile stray(folder.filePath("Jobs.dat.a1B2c3"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("half");
    stray.close();

    JobListFile next(folder.path().toStdString());
    EXPECT_EQ(LoadFrom(next), (std::vector<ListedJob>{{"Game01", K::Install, L::Paused}, {"Game02", K::Update, L::Queued}}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Jobs.dat"});
    EXPECT_EQ(QFile(folder.filePath("Jobs.dat")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

// A full disk: the save fails, says why, and the old list stays whole.
TEST(JobListFile, AFailedSaveIsToldAndLeavesTheOldFile)
{
    QTemporaryDir folder;
    JobListFile file(folder.path().toStdString());
    file.Save({{"Game01", K::Install, L::Queued}});
    file.Flush();
    QFile saved(folder.filePath("Jobs.dat"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    ASSERT_FALSE(before.isEmpty());
    QString reason;
    QObject::connect(&file, &JobListFile::saveFailed, [&](const QString &why) { reason = why; });
    {
        FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        file.Save({{"Game01", K::Install, L::Queued}, {"Game02", K::Update, L::Paused}});
        file.Flush();
    }
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit); // the report comes queued
    loop.exec();
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Jobs.dat"});
}

} // namespace
