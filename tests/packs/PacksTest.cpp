// The two resource packs as the build ships them: every picture and sound the launcher asks
// for, under its upper-case name at the pack's root, in the format and size it expects.
#include "catalog/GameCatalog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

const QString PictureRoot = QStringLiteral("/packs-test-pictures");
const QString SoundRoot = QStringLiteral("/packs-test-sounds");

QString packPath(const char *file)
{
    return QDir(QString::fromLocal8Bit(qgetenv("QUORVEL_BIN_DIR"))).filePath(QString::fromLatin1(file));
}

QByteArray item(const QString &root, const QString &name)
{
    QFile file(QLatin1Char(':') + root + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Format { Png, Jpeg };

struct PictureCase {
    QString name;
    Format format;
    QSize minSize;
    QSize maxSize;
};

PictureCase exact(const char *name, Format format, int w, int h)
{
    return {QString::fromLatin1(name), format, {w, h}, {w, h}};
}

std::vector<PictureCase> expectedPictures()
{
    using enum Format;
    std::vector<PictureCase> cases = {
        exact("ARROWDOWN", Png, 228, 129),       exact("ARROWUP", Png, 228, 129),
        exact("BCKGBLUE", Png, 50, 50),          exact("BCKGBLUEFRAME", Png, 515, 164),
        exact("BCKGORANGEFRAME", Png, 515, 164), exact("BTNBACK", Png, 300, 228),
        exact("BTNCLEAR", Png, 256, 256),        exact("BTNCLOSE", Png, 100, 90),
        exact("BTNHOME", Png, 500, 143),         exact("BTNLOGOUT", Png, 675, 225),
        exact("BTNMINIMIZE", Png, 100, 90),      exact("BTNMYGAMES", Png, 500, 143),
        exact("BTNNEWS", Png, 500, 143),         exact("BTNSETTINGS", Png, 100, 90),
        exact("BTNSHOP", Png, 500, 143),         exact("BTNSOCIAL", Png, 500, 143),
        exact("BUTTONCANCEL", Png, 600, 120),    exact("BUTTONDELETE", Png, 600, 120),
        exact("BUTTONINSTALL", Png, 600, 120),   exact("BUTTONPAUSE", Png, 600, 120),
        exact("BUTTONPLAY", Png, 775, 155),      exact("BUTTONREPAIR", Png, 600, 120),
        exact("BUTTONRESUME", Png, 600, 120),    exact("BUTTONUPDATE", Png, 600, 120),
        exact("BUTTONVERIFY", Png, 600, 120),    exact("CHATBCK", Png, 50, 50),
        exact("LOGINBCKG", Jpeg, 1920, 1080),    exact("PAPER", Png, 800, 1085),
        exact("PASSHIDE", Png, 79, 64),          exact("PASSSHOW", Png, 79, 64),
        exact("SCROLL", Png, 300, 300),          exact("UIBCKG1", Png, 272, 413),
        exact("UIBCKG2", Png, 1313, 180),        exact("UIBCKG3", Jpeg, 2560, 1440),
        exact("UIBCKG4", Png, 515, 164),         exact("WEBQUORVEL", Jpeg, 1200, 630),
    };
    for (int i = 1; i <= 5; ++i)
        cases.push_back({QStringLiteral("NEWS%1").arg(i), Jpeg, {930, 581}, {998, 624}});
    // Covers: row 0 a PNG, rows 2..12 JPEGs; row 1 has none.
    for (GameId id : GameId::All()) {
        const int row = id.Row();
        const QString name = QString::fromLatin1(GameCatalog()[id].ResourceName).toUpper();
        if (row == 0)
            cases.push_back({name, Png, {760, 475}, {760, 475}});
        else if (row >= 2)
            cases.push_back({name, Jpeg, {1440, 900}, {1440, 900}});
    }
    return cases;
}

// The pictures with words that each translation's pack holds: those whose words it changes
// (the German shop is the "Shop" too, so its pack has no BTNSHOP; an action game's cover is
// the same in every language).
QSet<QString> expectedTranslatedPictures(const QString &language)
{
    const std::pair<const char *, const char *> worded[] = {
        {"BTNHOME", "de fr"},      {"BTNLOGOUT", "de fr"},    {"BTNMYGAMES", "de fr"},
        {"BTNNEWS", "de fr"},      {"BTNSHOP", "fr"},         {"BTNSOCIAL", "de fr"},
        {"BUTTONCANCEL", "de fr"}, {"BUTTONDELETE", "de fr"}, {"BUTTONINSTALL", "de fr"},
        {"BUTTONPAUSE", "de"},     {"BUTTONPLAY", "de fr"},   {"BUTTONREPAIR", "de fr"},
        {"BUTTONRESUME", "de fr"}, {"BUTTONUPDATE", "de fr"},
        {"BUTTONVERIFY", "de fr"}, {"LOGINBCKG", "de fr"},    {"SCROLL", "de fr"},
        {"WEBQUORVEL", "de fr"},
        // Covers, by the genre on their chip ("Action", "Simulation" and German "Horror" are
        // the English words).
        {"QUORVELARENA", "de fr"}, {"STARFALLDRIFT", "de fr"}, {"EMBERKEEP", "de fr"},
        {"TIDEWATERTALES", "de fr"}, {"CLOCKWORKHOLLOW", "de fr"}, {"MIRTHMAYHEM", "de fr"},
        {"SKYHARBORTYCOON", "de fr"}, {"RUNEWEAVER", "de fr"}, {"POCKETPLANETS", "de fr"},
        {"DEEPWELLMYSTERIES", "fr"},
    };
    QSet<QString> names;
    for (const auto &[name, languages] : worded)
        if (QString::fromLatin1(languages).split(QLatin1Char(' ')).contains(language))
            names.insert(QString::fromLatin1(name));
    return names;
}

const QString TranslatedPictureRoot = QStringLiteral("/packs-test-pictures-");
const QStringList Translations = {QStringLiteral("de"), QStringLiteral("fr")};

struct SoundCase {
    QString name;
    double seconds;
};

std::vector<SoundCase> expectedSounds()
{
    return {
        {QStringLiteral("SNDBTNCLICK"), 0.05},       {QStringLiteral("SNDBTNCLICKBACK"), 0.16},
        {QStringLiteral("SNDBTNCLICKEXIT"), 0.99},   {QStringLiteral("SNDERROR"), 0.31},
        {QStringLiteral("SNDMESSAGE"), 0.05},        {QStringLiteral("SNDMESSAGEWHISPER"), 0.83},
        {QStringLiteral("SNDSTORE"), 0.68},
    };
}

// Registers both packs once for the whole program, as the launcher does at start. Every test
// asserts on it, so a missing pack fails each test instead of skipping it.
bool packsRegistered()
{
    static const bool registered = [] {
        bool all = QResource::registerResource(packPath("Quorvel01.rcc"), PictureRoot)
                && QResource::registerResource(packPath("Quorvel02.rcc"), SoundRoot);
        for (const QString &language : Translations)
            all = all && QResource::registerResource(packPath(qPrintable(QStringLiteral("Quorvel01_%1.rcc").arg(language))),
                                                     TranslatedPictureRoot + language);
        return all;
    }();
    return registered;
}

#define ASSERT_PACKS_REGISTERED() \
    ASSERT_TRUE(packsRegistered()) << "cannot register the packs in " << qPrintable(packPath(""))

std::string caseName(const QString &name)
{
    return name.toStdString();
}

void PrintTo(const PictureCase &c, std::ostream *out)
{
    *out << c.name.toStdString();
}

void PrintTo(const SoundCase &c, std::ostream *out)
{
    *out << c.name.toStdString();
}

// ---- pictures --------------------------------------------------------------------------

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, IsStoredInItsFormatAndSize)
{
    ASSERT_PACKS_REGISTERED();
    const PictureCase &expected = GetParam();
    const QByteArray bytes = item(PictureRoot, expected.name);
    ASSERT_FALSE(bytes.isEmpty()) << "missing picture " << qPrintable(expected.name);

    if (expected.format == Format::Png) {
        ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        ASSERT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
        EXPECT_EQ(quint8(bytes.at(24)), 8) << "bits per channel";
        EXPECT_EQ(quint8(bytes.at(25)), 6) << "colour type: RGB with alpha";
    } else {
        ASSERT_TRUE(bytes.startsWith("\xff\xd8\xff"));
    }

    // Decoded by content, as the launcher does: no format hint.
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes)) << "cannot decode " << qPrintable(expected.name);
    EXPECT_EQ(image.hasAlphaChannel(), expected.format == Format::Png);
    EXPECT_GE(image.width(), expected.minSize.width());
    EXPECT_LE(image.width(), expected.maxSize.width());
    EXPECT_GE(image.height(), expected.minSize.height());
    EXPECT_LE(image.height(), expected.maxSize.height());
}

INSTANTIATE_TEST_SUITE_P(ImagePack, PictureTest, ::testing::ValuesIn(expectedPictures()),
                         [](const auto &info) { return caseName(info.param.name); });

TEST(ImagePack, HoldsNoCoverForTheRowTheShopNeverOffers)
{
    ASSERT_PACKS_REGISTERED();
    const QString row1 = QString::fromLatin1(GameCatalog()[*GameId::FromRow(1)].ResourceName).toUpper();
    EXPECT_FALSE(QFile::exists(QLatin1Char(':') + PictureRoot + QLatin1Char('/') + row1));
}

// ---- sounds ----------------------------------------------------------------------------

struct Wave {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QByteArray data;
};

// Walks the RIFF chunks; nothing when the bytes are not a complete WAVE file.
std::optional<Wave> parseWave(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (at + 8 + qsizetype(size) > bytes.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wave.format = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.sampleRate = qFromLittleEndian<quint32>(body + 4);
            wave.byteRate = qFromLittleEndian<quint32>(body + 8);
            wave.blockAlign = qFromLittleEndian<quint16>(body + 12);
            wave.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.data = QByteArray(body, size);
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || wave.data.isEmpty())
        return std::nullopt;
    return wave;
}

qint16 sampleAt(const Wave &wave, qsizetype index)
{
    return qFromLittleEndian<qint16>(wave.data.constData() + index * 2);
}

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, IsPcmStereo16BitAtItsLength)
{
    ASSERT_PACKS_REGISTERED();
    const SoundCase &expected = GetParam();
    const std::optional<Wave> wave = parseWave(item(SoundRoot, expected.name));
    ASSERT_TRUE(wave) << "missing or broken sound " << qPrintable(expected.name);
    EXPECT_EQ(wave->format, 1) << "PCM";
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 44100u);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->blockAlign, 4);
    EXPECT_EQ(wave->byteRate, 44100u * 4);
    ASSERT_EQ(wave->data.size() % 4, 0);
    const double seconds = double(wave->data.size()) / (44100.0 * 4);
    EXPECT_NEAR(seconds, expected.seconds, 0.002);
}

TEST_P(SoundTest, IsAudibleAndStartsAndEndsWithoutAPop)
{
    ASSERT_PACKS_REGISTERED();
    const std::optional<Wave> wave = parseWave(item(SoundRoot, GetParam().name));
    ASSERT_TRUE(wave);
    const qsizetype samples = wave->data.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(sampleAt(*wave, i))));
    EXPECT_GT(peak, 32767 / 5) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
    // A jump from or to silence at the ends is heard as a click.
    for (const qsizetype edge : {qsizetype(0), qsizetype(1), samples - 2, samples - 1})
        EXPECT_LT(std::abs(int(sampleAt(*wave, edge))), 32767 / 100) << "sample " << edge;
}

INSTANTIATE_TEST_SUITE_P(SoundPack, SoundTest, ::testing::ValuesIn(expectedSounds()),
                         [](const auto &info) { return caseName(info.param.name); });

TEST(SoundPack, WaveParserRejectsTruncatedFiles)
{
    ASSERT_PACKS_REGISTERED();
    // The length checks above rely on the parser refusing a file cut short.
    const QByteArray whole = item(SoundRoot, QStringLiteral("SNDBTNCLICK"));
    ASSERT_TRUE(parseWave(whole));
    EXPECT_FALSE(parseWave(whole.left(whole.size() - 10)));
    EXPECT_FALSE(parseWave(whole.left(30)));
}

// ---- both packs ------------------------------------------------------------------------

template <typename Case>
QSet<QString> namesOf(const std::vector<Case> &cases)
{
    QSet<QString> names;
    for (const Case &c : cases)
        names.insert(c.name);
    return names;
}

TEST(Packs, HoldExactlyTheExpectedItemsUncompressedAndAllDistinct)
{
    ASSERT_PACKS_REGISTERED();
    std::vector<std::pair<QString, QSet<QString>>> packs = {
        {PictureRoot, namesOf(expectedPictures())},
        {SoundRoot, namesOf(expectedSounds())},
    };
    for (const QString &language : Translations)
        packs.push_back({TranslatedPictureRoot + language, expectedTranslatedPictures(language)});
    for (const auto &[root, expected] : packs) {
        SCOPED_TRACE(qPrintable(root));
        const QStringList stored = QDir(QLatin1Char(':') + root).entryList(QDir::Files);
        EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()), expected);

        QHash<QByteArray, QString> byContent;
        for (const QString &name : stored) {
            // The launcher may read an item's bytes straight from the mapped pack.
            const QResource resource(root + QLatin1Char('/') + name);
            EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << qPrintable(name);
            // One item stored under two names (a cover, news picture or sound copied) is a fault.
            const QByteArray hash = QCryptographicHash::hash(item(root, name), QCryptographicHash::Sha256);
            EXPECT_FALSE(byContent.contains(hash)) << qPrintable(name) << " repeats " << qPrintable(byContent.value(hash));
            byContent.insert(hash, name);
        }
    }
}

// A translation's picture is the English one painted again with other words: the same size
// and format, other bytes.
TEST(Packs, TranslatedPicturesMatchTheirEnglishOnesButTheWords)
{
    ASSERT_PACKS_REGISTERED();
    for (const QString &language : Translations) {
        for (const QString &name : expectedTranslatedPictures(language)) {
            SCOPED_TRACE(qPrintable(language + QLatin1Char(' ') + name));
            const QByteArray english = item(PictureRoot, name), translated = item(TranslatedPictureRoot + language, name);
            ASSERT_FALSE(translated.isEmpty());
            EXPECT_NE(translated, english);
            QImage englishImage, translatedImage;
            ASSERT_TRUE(englishImage.loadFromData(english));
            ASSERT_TRUE(translatedImage.loadFromData(translated));
            EXPECT_EQ(translatedImage.size(), englishImage.size());
            EXPECT_EQ(translatedImage.hasAlphaChannel(), englishImage.hasAlphaChannel());
        }
    }
}

} // namespace
