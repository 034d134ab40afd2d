// FolderRemovalJob: removes what it is given, nothing outside, and never follows links.
#include "library/FolderRemovalJob.h"
#include "tests/support/StartAndWait.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Observed {
    std::optional<JobEnd> End;
    QString Message;
    int FinishedSignals = 0;
    std::optional<RemovalFailure> Failure;
};

Observed Remove(const QString &folder, const QString &root)
{
    FolderRemovalJob job(folder, root);
    Observed observed;
    StartAndWait(job, &FolderRemovalJob::finished, [&](JobEnd state, const QString &message) {
        observed.End = state;
        observed.Message = message;
        ++observed.FinishedSignals;
    });
    observed.Failure = job.Failure();
    return observed;
}

// An ASSERT returns from this function only, so a failed open marks the test as failed while the
// caller runs on.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

class FolderRemovalTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    QTemporaryDir Outside;
    // Built from Root, so Root has to stay declared above: members are initialised in declaration
    // order.
    QString Games = Root.filePath("Games");
    QString Game = Root.filePath("Games/Game");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Game + "/sub"));
        Touch(Game + "/Game.exe");
        Touch(Game + "/sub/data");
        Touch(Outside.filePath("precious"));
    }
};

TEST_F(FolderRemovalTest, RemovesTheFolderButNotWhatItsLinksPointAt)
{
    // One link leads to a directory and one, a level deeper, to a file, so the removal meets both
    // kinds.
    ASSERT_TRUE(QFile::link(Outside.path(), Game + "/link-to-folder"));
    ASSERT_TRUE(QFile::link(Outside.filePath("precious"), Game + "/sub/link-to-file"));
    const Observed result = Remove(Game, Games);
    EXPECT_EQ(result.End, JobEnd::Succeeded) << result.Message.toStdString();
    EXPECT_EQ(result.FinishedSignals, 1);
    EXPECT_FALSE(QFileInfo::exists(Game));
    EXPECT_TRUE(QFileInfo::exists(Outside.filePath("precious")));
    EXPECT_TRUE(QFileInfo::exists(Games));
}

TEST_F(FolderRemovalTest, AGameFolderThatIsALinkLosesOnlyTheLink)
{
    ASSERT_TRUE(QFile::link(Outside.path(), Games + "/Linked"));
    const Observed result = Remove(Games + "/Linked", Games);
    EXPECT_EQ(result.End, JobEnd::Succeeded) << result.Message.toStdString();
    // Asks about the link itself; exists() would follow it and answer for the target.
    EXPECT_FALSE(QFileInfo(Games + "/Linked").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(Outside.filePath("precious")));
}

TEST_F(FolderRemovalTest, AMissingFolderCountsAsRemoved)
{
    EXPECT_EQ(Remove(Games + "/Nothing", Games).End, JobEnd::Succeeded);
}

TEST_F(FolderRemovalTest, RefusesFoldersOutsideTheRoot)
{
    ASSERT_TRUE(QDir().mkpath(Root.filePath("Games-evil")));
    for (const QString &folder : {Root.filePath("Games-evil"), Games, Games + "/", Games + "/Game/../..",
                                  Games + "/..", Outside.path(), QString()}) {
        const Observed result = Remove(folder, Games);
        EXPECT_EQ(result.End, JobEnd::Failed) << folder.toStdString();
        ASSERT_TRUE(result.Failure) << folder.toStdString();
        EXPECT_EQ(result.Failure->Fault, RemovalFault::OutsideRoot) << folder.toStdString();
        EXPECT_EQ(result.Failure->Path, folder);
    }
    EXPECT_TRUE(QFileInfo::exists(Game + "/Game.exe"));
    EXPECT_TRUE(QFileInfo::exists(Root.filePath("Games-evil")));
    EXPECT_TRUE(QFileInfo::exists(Outside.filePath("precious")));
}

TEST_F(FolderRemovalTest, RemovesTheTempFolderInsideTheWorkingDirectory)
{
    ASSERT_TRUE(QDir().mkpath(Root.filePath("Temp")));
    Touch(Root.filePath("Temp/Game.zip"));
    EXPECT_EQ(Remove(Root.filePath("Temp"), Root.path()).End, JobEnd::Succeeded);
    EXPECT_FALSE(QFileInfo::exists(Root.filePath("Temp")));
}

} // namespace
