// The two settings files: exact first-start bytes, hostile files, and the four operations.
#include "session/GridFile.h"
#include "session/LocalSettings.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Runs LocalSettings and the grid file functions against real files, comparing the bytes on disk
// as well as the returned values. File names are relative, so each test creates its TempWorkDir
// before it touches a file. The helpers build files by hand: two little-endian counts, columns
// then rows, followed by the cells column by column, each a length and its UTF-16 text. Hostile
// files made this way must be refused with one error signal, and a later save must still work.
const QByteArray Key = "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&";

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failure leaves this helper only, and the calling
// test goes on.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The fixtures are hex text, so spaces and line breaks are dropped before decoding. EXPECT_TRUE is
// used because an ASSERT cannot stand in a function that returns a value.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/foundation/fixtures/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QByteArray::fromHex(file.readAll().simplified().replace(' ', ""));
}

QByteArray int32(qint32 v)
{
    const qint32 little = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&little), 4);
}

// The length counts UTF-16 units, not bytes: "N" becomes 01 00 00 00 4E 00. A character stored as
// a surrogate pair, such as an emoji, counts as two.
QByteArray cellBytes(const QString &text)
{
    QByteArray out = int32(qint32(text.size()));
    for (QChar c : text)
        out += int32(c.unicode()).left(2);
    return out;
}

} // namespace

TEST(SettingsFiles, FirstStartWritesExactBytes)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    const SavedCredentials login = settings.LoadSavedCredentials();
    const bool sounds = settings.LoadConfig();

    EXPECT_EQ(readFile("Quorvel.dat"), fixture("first-start-Quorvel.dat.hex"));
    EXPECT_EQ(readFile("config.dat"), fixture("first-start-config.dat.hex"));
    // 22 bytes fit two 4-byte counts, three 4-byte cell lengths and a single 2-byte character.
    EXPECT_EQ(readFile("Quorvel.dat").size(), 22);
    EXPECT_EQ(readFile("config.dat").size(), 506);
    EXPECT_TRUE(sounds);
    EXPECT_FALSE(login.saved);
    EXPECT_TRUE(login.email.isEmpty());
    EXPECT_TRUE(login.password.isEmpty());
    // The credentials file is its owner's alone.
    EXPECT_EQ(QFile::permissions("Quorvel.dat") & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST(SettingsFiles, GridRoundTripKeepsShapeAndUnicode)
{
    TempWorkDir dir;
    CellTable table;
    table.resize(2, 3);
    table.setCell(0, 0, QStringLiteral("Grüße"));
    table.setCell(1, 2, QStringLiteral("日本語 🎮"));
    ASSERT_TRUE(SaveGridFile(table, "grid.dat"));
    CellTable loaded;
    ASSERT_TRUE(LoadGridFile(loaded, "grid.dat"));
    EXPECT_EQ(loaded.columnCount(), 2);
    EXPECT_EQ(loaded.rowCount(), 3);
    EXPECT_EQ(loaded.cell(0, 0), QStringLiteral("Grüße"));
    EXPECT_EQ(loaded.cell(1, 2), QStringLiteral("日本語 🎮"));
    EXPECT_EQ(loaded.cell(0, 1), QString());
}

struct HostileCase {
    const char *name;
    QByteArray bytes;
};

class HostileGridFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileGridFile, IsRefusedSafelyAndTheLoginBoxStartsEmpty)
{
    TempWorkDir dir;
    writeFile("Quorvel.dat", GetParam().bytes);
    LocalSettings settings(Key);
    QSignalSpy errors(&settings, &LocalSettings::configFileError);

    const SavedCredentials login = settings.LoadSavedCredentials();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Can't open config file!"));
    EXPECT_FALSE(login.saved);
    EXPECT_TRUE(login.password.isEmpty());
    // A refused file must not leave its claimed size in the grid. The product is taken in 64 bits,
    // so huge counts cannot wrap to a small number and pass.
    EXPECT_LE(qint64(settings.SettingsGrid.columnCount()) * settings.SettingsGrid.rowCount(), 64);

    // Saving afterwards grows the table back to its created shape and writes a sound file.
    settings.SaveCredentials("a@b.c", "pw", true);
    CellTable reread;
    ASSERT_TRUE(LoadGridFile(reread, "Quorvel.dat"));
    EXPECT_GE(reread.columnCount(), 3);
    EXPECT_GE(reread.rowCount(), 1);
    EXPECT_EQ(reread.cell(2, 0), QStringLiteral("Y"));
}

// In 32 bits the product for huge_both would wrap to 1, and huge_columns_no_rows has a product of
// 0, so a limit on the cell count alone would let it through. In negative_length sound cells
// ending in "Y" follow, so reading -2 as an empty text would pass as a saved login. The two
// oversized files also carry "Y" in column 2, row 0: 3 x 3334 is 10002 cells, and 530000 units
// take 1060000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileGridFile,
    ::testing::Values(
        HostileCase{"empty", QByteArray()},
        HostileCase{"four_bytes", int32(3)},
        HostileCase{"negative_columns", int32(-1) + int32(1)},
        HostileCase{"negative_rows", int32(3) + int32(-5)},
        HostileCase{"huge_columns", int32(0x7fffffff) + int32(1) + cellBytes("N")},
        HostileCase{"huge_both", int32(0x7fffffff) + int32(0x7fffffff)},
        HostileCase{"huge_columns_no_rows", int32(0x7fffffff) + int32(0)},
        HostileCase{"length_beyond_end", int32(3) + int32(1) + int32(1000) + QByteArray("a\0", 2)},
        HostileCase{"negative_length", int32(3) + int32(1) + int32(-2) + cellBytes("") + cellBytes("Y")},
        HostileCase{"truncated_in_text", int32(3) + int32(1) + cellBytes("") + cellBytes("") + int32(1)},
        HostileCase{"missing_cells", int32(3) + int32(1) + cellBytes("x")},
        HostileCase{"odd_byte_text", int32(3) + int32(1) + cellBytes("") + cellBytes("") + int32(1) + "Y"},
        // Well-formed, but far beyond what a settings file holds.
        HostileCase{"more_than_ten_thousand_cells",
                    int32(3) + int32(3334) + cellBytes("a@b.c") + QByteArray(4 * (2 * 3334 - 1), '\0')
                        + cellBytes("Y") + QByteArray(4 * (3334 - 1), '\0')},
        HostileCase{"more_than_one_megabyte",
                    int32(3) + int32(1) + cellBytes(QString(530000, u'a')) + cellBytes("") + cellBytes("Y")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsFiles, DirectoryInPlaceOfTheFileIsReported)
{
    TempWorkDir dir;
    // A directory has the right name but cannot be opened as a file. It must not be taken for a
    // missing file, which counts as a first start with sounds on.
    ASSERT_TRUE(QDir().mkdir("config.dat"));
    LocalSettings settings(Key);
    QSignalSpy errors(&settings, &LocalSettings::configFileError);
    EXPECT_FALSE(settings.LoadConfig()); // sounds off for this run
    EXPECT_EQ(errors.count(), 1);
}

TEST(SettingsFiles, SavedCredentialsComeBackAndOnlyYCounts)
{
    TempWorkDir dir;
    {
        // The inner scope ends this object before the reload below, so the values can only come
        // from the file.
        LocalSettings settings(Key);
        settings.LoadSavedCredentials();
        const SavedCredentials shown = settings.SaveCredentials("player@example.org", "s3cret!~", true);
        EXPECT_TRUE(shown.saved);
    }
    // These are the UTF-16 bytes of "s3c". The literal is split so that the digit 3 does not join
    // the \0 escape, and the length is given because of the embedded zeros.
    EXPECT_FALSE(readFile("Quorvel.dat").contains(QByteArray("s\0" "3\0" "c", 5))); // scrambled on disk
    LocalSettings settings(Key);
    SavedCredentials loaded = settings.LoadSavedCredentials();
    EXPECT_TRUE(loaded.saved);
    EXPECT_EQ(loaded.email, "player@example.org");
    EXPECT_EQ(loaded.password, "s3cret!~");

    // The same object is reused, so each load must take the mark from the new file and not keep
    // the earlier saved state.
    for (const char *mark : {"y", "Yes", "N", ""}) {
        CellTable table;
        table.resize(3, 1);
        table.setCell(0, 0, "x@y.z");
        table.setCell(2, 0, QString::fromLatin1(mark));
        ASSERT_TRUE(SaveGridFile(table, "Quorvel.dat"));
        EXPECT_FALSE(settings.LoadSavedCredentials().saved) << mark;
    }
}

TEST(SettingsFiles, PasswordThatWouldComeBackChangedIsNotSaved)
{
    struct Case {
        QString password;
        bool kept;
    } const cases[] = {
        {QStringLiteral("p4ss word"), false},         // a blank comes back as "~"
        {QStringLiteral("pässwörd€"), false},         // beyond printable ASCII
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("s3cret!~{}|"), true},
        {QStringLiteral("!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        TempWorkDir dir;
        LocalSettings settings(Key);
        settings.LoadSavedCredentials();
        EXPECT_EQ(PasswordSurvivesCredentialsFile(c.password, Key), c.kept);
        const SavedCredentials shown = settings.SaveCredentials("a@b.c", c.password, true);
        EXPECT_EQ(shown.passwordRefused, !c.kept);
        EXPECT_EQ(shown.saved, c.kept);
        EXPECT_EQ(shown.password, c.password); // the login box keeps what was typed
        const SavedCredentials loaded = LocalSettings(Key).LoadSavedCredentials();
        EXPECT_EQ(loaded.saved, c.kept);
        EXPECT_EQ(loaded.password, c.kept ? c.password : QString());
        if (!c.kept) {
            // A refused password keeps the email out of the file too: it stays byte for byte as on
            // first start.
            EXPECT_EQ(readFile("Quorvel.dat"), fixture("first-start-Quorvel.dat.hex"));
        }
    }
}

TEST(SettingsFiles, UncheckedSaveForgetsEverything)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    settings.LoadSavedCredentials();
    settings.SaveCredentials("a@b.c", "pw", true);
    const SavedCredentials shown = settings.SaveCredentials("a@b.c", "pw", false);
    EXPECT_FALSE(shown.saved);
    EXPECT_TRUE(shown.email.isEmpty());
    EXPECT_TRUE(shown.password.isEmpty());
    EXPECT_EQ(readFile("Quorvel.dat"), fixture("first-start-Quorvel.dat.hex"));
}

TEST(SettingsFiles, SoundSwitchReadsOnlyExactYes)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    ASSERT_TRUE(settings.LoadConfig());
    // This changes the grid in memory only; SaveConfig below writes it out along with the switch.
    settings.ConfigGrid.setCell(5, 7, "kept");
    settings.SaveConfig(false);
    EXPECT_FALSE(settings.LoadConfig());
    EXPECT_EQ(settings.ConfigGrid.cell(5, 7), "kept"); // the rest is written back as read

    for (const char *value : {"no", "yes", "YES", ""}) {
        // Column 0, row 1 is the sound switch. Saving the grid directly puts in values that the
        // bool passed to SaveConfig cannot express.
        settings.ConfigGrid.setCell(0, 1, QString::fromLatin1(value));
        ASSERT_TRUE(SaveGridFile(settings.ConfigGrid, "config.dat"));
        EXPECT_FALSE(settings.LoadConfig()) << value;
    }
    settings.SaveConfig(true);
    EXPECT_TRUE(settings.LoadConfig());
    EXPECT_EQ(readFile("config.dat").size(), 506 + 8); // "kept" adds 4 UTF-16 units
}

// The limit lives beside the sound switch: a file without it (every file an earlier version
// wrote) reads as off, and a limit turned off leaves the file as an earlier version writes it.
TEST(SettingsFiles, SpeedLimitIsKeptBesideTheSoundSwitch)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    ASSERT_TRUE(settings.LoadConfig());
    const QByteArray firstStart = readFile("config.dat");
    EXPECT_EQ(settings.SpeedLimitMB(), 0);

    settings.SaveConfig(false, 2.5);
    LocalSettings reader(Key);
    EXPECT_FALSE(reader.LoadConfig());
    EXPECT_EQ(reader.SpeedLimitMB(), 2.5);
    settings.SaveConfig(true); // the sound switch alone keeps the limit
    reader.LoadConfig();
    EXPECT_EQ(reader.SpeedLimitMB(), 2.5);
    settings.SaveConfig(true, 0);
    EXPECT_EQ(readFile("config.dat"), firstStart);

    // What a hand-edited or damaged file may hold in the value's cell.
    struct Case {
        const char *Name;
        const char *Value;
        double MB;
    } cases[] = {{"SpeedLimit", "10", 10},  {"SpeedLimit", "0.25", 0.25}, {"SpeedLimit", "-4", 0},
                 {"SpeedLimit", "fast", 0}, {"SpeedLimit", "inf", 0},     {"SpeedLimit", "", 0},
                 {"speedlimit", "10", 0},   {"", "10", 0}};
    for (const Case &c : cases) {
        settings.ConfigGrid.setCell(1, 0, QString::fromLatin1(c.Name));
        settings.ConfigGrid.setCell(1, 1, QString::fromLatin1(c.Value));
        ASSERT_TRUE(SaveGridFile(settings.ConfigGrid, "config.dat"));
        reader.LoadConfig();
        EXPECT_EQ(reader.SpeedLimitMB(), c.MB) << c.Name << "=" << c.Value;
    }
}

TEST(SettingsFiles, SaveReplacesAtomically)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    // The load creates the file, so the save that follows replaces an existing one.
    settings.LoadConfig();
    settings.SaveConfig(false);
    // No temporary file is left beside the settings file.
    EXPECT_EQ(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"config.dat"});
}
