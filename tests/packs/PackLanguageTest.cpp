// The image pack with a translation's pack beside it: a picture with words comes from the
// translation's pack where it has one, every other item (and a word the language shares with
// English) from the image pack.
#include "platform/ResourcePack.h"

#include <gtest/gtest.h>

namespace {
struct LanguageCase {
    const char *languagePack; // empty: none opened
    const char *item;         // asked for as the launcher does, in any case
    const char *expectedPack; // the pack whose item must come back
};

class PackLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PackLanguage, GivesTheTranslationsPictureWhereThereIsOne)
{
    const LanguageCase &c = GetParam();
    const QString folder = qEnvironmentVariable("QUORVEL_BIN_DIR");
    ResourcePack pack, reference;
    ASSERT_TRUE(pack.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack-language")));
    if (*c.languagePack)
        ASSERT_TRUE(pack.openLanguagePack(folder, QString::fromLatin1(c.languagePack), QStringLiteral("/pack-language-words")));
    ASSERT_TRUE(reference.open(folder, QString::fromLatin1(c.expectedPack), QStringLiteral("/pack-language-reference")));
    const QByteArray expected = reference.item(QString::fromLatin1(c.item));
    ASSERT_FALSE(expected.isEmpty()) << c.expectedPack << " " << c.item;
    EXPECT_EQ(pack.item(QString::fromLatin1(c.item)), expected) << c.languagePack << " " << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackLanguage,
    ::testing::Values(LanguageCase{"Quorvel01_de.rcc", "ButtonInstall", "Quorvel01_de.rcc"},
                      LanguageCase{"Quorvel01_fr.rcc", "buttonplay", "Quorvel01_fr.rcc"},
                      LanguageCase{"Quorvel01_fr.rcc", "LogInBckg", "Quorvel01_fr.rcc"},
                      // German says "Shop" too: its pack has no picture of its own.
                      LanguageCase{"Quorvel01_de.rcc", "BtnShop", "Quorvel01.rcc"},
                      LanguageCase{"Quorvel01_fr.rcc", "BtnShop", "Quorvel01_fr.rcc"},
                      // No words: the image pack's in every language.
                      LanguageCase{"Quorvel01_de.rcc", "Paper", "Quorvel01.rcc"},
                      LanguageCase{"Quorvel01_fr.rcc", "UIBckg3", "Quorvel01.rcc"},
                      // English.
                      LanguageCase{"", "ButtonInstall", "Quorvel01.rcc"}),
    [](const ::testing::TestParamInfo<LanguageCase> &info) { return "case" + std::to_string(info.index); });

TEST(PackLanguage, AMissingTranslationPackLeavesTheEnglishPictures)
{
    const QString folder = qEnvironmentVariable("QUORVEL_BIN_DIR");
    ResourcePack pack, english;
    ASSERT_TRUE(pack.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack-language-missing")));
    ASSERT_TRUE(english.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack-language-english")));
    EXPECT_FALSE(pack.openLanguagePack(folder, QStringLiteral("Quorvel01_xx.rcc"), QStringLiteral("/pack-language-xx")));
    EXPECT_EQ(pack.item(QStringLiteral("ButtonInstall")), english.item(QStringLiteral("ButtonInstall")));
}
} // namespace
