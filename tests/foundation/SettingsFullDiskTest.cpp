// The settings files when the disk is full, and what a save cut short by a kill leaves: the
// old file stays byte for byte, the failure is reported without the secret, and no
// temporary file outlives the next start.
#include "session/LocalSettings.h"
#include "support/FileSizeLimit.h"
#include "support/TempWorkDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray Key = "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&";
const QString Password = QStringLiteral("Hunter2-secret");

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything in the folder but the two settings files.
QStringList OtherFiles()
{
    QStringList names = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("Quorvel.dat"));
    names.removeAll(QStringLiteral("config.dat"));
    return names;
}

struct FailedSave {
    const char *name;
    const char *file;
    std::function<void(LocalSettings &)> save;
};

class SettingsOnAFullDisk : public ::testing::TestWithParam<FailedSave> {};

} // namespace

TEST_P(SettingsOnAFullDisk, KeepsTheOldFileAndSaysSo)
{
    TempWorkDir dir;
    {
        LocalSettings before(Key);
        before.LoadSavedCredentials();
        before.LoadConfig();
        before.SaveCredentials(QStringLiteral("ada@example.org"), Password, true);
        before.SaveConfig(true);
    }
    const QByteArray credentials = ReadFile(QStringLiteral("Quorvel.dat"));
    const QByteArray config = ReadFile(QStringLiteral("config.dat"));

    LocalSettings settings(Key);
    settings.LoadSavedCredentials();
    settings.LoadConfig();
    QSignalSpy failures(&settings, &LocalSettings::saveFailed);
    {
        FileSizeLimit full(16); // smaller than either file
        ASSERT_TRUE(full.active());
        GetParam().save(settings);
    }

    EXPECT_EQ(ReadFile(QStringLiteral("Quorvel.dat")), credentials);
    EXPECT_EQ(ReadFile(QStringLiteral("config.dat")), config);
    EXPECT_TRUE(OtherFiles().isEmpty()) << OtherFiles().join(u' ').toStdString();
    ASSERT_EQ(failures.count(), 1);
    const QString line = failures.at(0).at(0).toString();
    EXPECT_TRUE(line.startsWith(QStringLiteral("The settings could not be saved to %1: ").arg(GetParam().file)))
        << line.toStdString();
    EXPECT_FALSE(line.contains(Password));

    // The next start reads what was there before.
    const SavedCredentials saved = LocalSettings(Key).LoadSavedCredentials();
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.email, QStringLiteral("ada@example.org"));
    EXPECT_EQ(saved.password, Password);
    EXPECT_TRUE(LocalSettings(Key).LoadConfig());
}

INSTANTIATE_TEST_SUITE_P(
    BothFiles, SettingsOnAFullDisk,
    ::testing::Values(
        FailedSave{"NewLogin", "Quorvel.dat",
                   [](LocalSettings &s) { s.SaveCredentials(QStringLiteral("bob@example.org"), QStringLiteral("other"), true); }},
        FailedSave{"LoginForgotten", "Quorvel.dat",
                   [](LocalSettings &s) { s.SaveCredentials(QString(), QString(), false); }},
        FailedSave{"SoundsOff", "config.dat", [](LocalSettings &s) { s.SaveConfig(false); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A first start on a full disk: the files cannot be made, nothing is left half made, and the
// next start makes them.
TEST(SettingsFiles, FirstStartOnAFullDiskLeavesNothingAndTheNextStartMakesThem)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    QSignalSpy failures(&settings, &LocalSettings::saveFailed);
    {
        FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(settings.LoadSavedCredentials().saved);
        EXPECT_TRUE(settings.LoadConfig());
    }
    EXPECT_EQ(failures.count(), 2);
    EXPECT_TRUE(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    LocalSettings later(Key);
    later.LoadSavedCredentials();
    later.LoadConfig();
    EXPECT_TRUE(QFile::exists(QStringLiteral("Quorvel.dat")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("config.dat")));
}

// What a save killed between its temporary file and the rename leaves beside each file, and
// look-alikes that are not ours.
TEST(SettingsFiles, InterruptedSavesAreRemovedAtStartAndNothingElse)
{
    TempWorkDir dir;
    const auto make = [](const QString &name, const QByteArray &bytes = "x") {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    make(QStringLiteral("Quorvel.dat.Kdqlfw"), "scrambled password");
    make(QStringLiteral("config.dat.qVRRxq"));
    make(QStringLiteral("config.dat.000000"));
    const QStringList kept = {QStringLiteral("config.dat.abc"),     QStringLiteral("Quorvel.dat.abcdefg"),
                              QStringLiteral("Quorvel.dat.ab-def"), QStringLiteral("other.dat.abcdef"),
                              QStringLiteral("Quorvel.datKdqlfw"),  QStringLiteral("xconfig.dat.qVRRxq")};
    for (const QString &name : kept)
        make(name);
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("config.dat.Folder")));
    make(QStringLiteral("target"), "not ours");
    ASSERT_TRUE(QFile::link(QStringLiteral("target"), QStringLiteral("Quorvel.dat.Linked")));

    LocalSettings(Key).RemoveInterruptedSaves();

    QStringList expected = kept;
    expected << QStringLiteral("config.dat.Folder") << QStringLiteral("target") << QStringLiteral("Quorvel.dat.Linked");
    expected.sort();
    QStringList left = OtherFiles();
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadFile(QStringLiteral("target")), "not ours");
}
