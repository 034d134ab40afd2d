// The image pack in the player's language: a picture with words comes in that language where
// the pack has it, every other item (and a word the language shares with English) as it is.
#include "platform/ResourcePack.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
struct LanguageCase {
    const char *language;
    const char *item;
    const char *expectedStored; // the stored item the pack must hand out
};

class PackLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PackLanguage, GivesTheLanguagesPictureWhereThereIsOne)
{
    const LanguageCase &c = GetParam();
    const QString folder = qEnvironmentVariable("QUORVEL_BIN_DIR");
    ResourcePack reference, pack;
    ASSERT_TRUE(reference.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack-language-reference")));
    ASSERT_TRUE(pack.open(folder, QStringLiteral("Quorvel01.rcc"), QStringLiteral("/pack-language")));
    pack.setLanguage(QString::fromLatin1(c.language));
    const QByteArray expected = reference.item(QString::fromLatin1(c.expectedStored));
    ASSERT_FALSE(expected.isEmpty()) << c.expectedStored;
    EXPECT_EQ(pack.item(QString::fromLatin1(c.item)), expected) << c.language << " " << c.item;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackLanguage,
    ::testing::Values(LanguageCase{"de", "ButtonInstall", "BUTTONINSTALL_DE"},
                      LanguageCase{"fr", "ButtonInstall", "BUTTONINSTALL_FR"},
                      LanguageCase{"DE", "buttonplay", "BUTTONPLAY_DE"}, // any case of code and name
                      LanguageCase{"fr", "LogInBckg", "LOGINBCKG_FR"},
                      // German says "Shop" too: no picture of its own, the English one.
                      LanguageCase{"de", "BtnShop", "BTNSHOP"}, LanguageCase{"fr", "BtnShop", "BTNSHOP_FR"},
                      // No words: the same picture in every language.
                      LanguageCase{"de", "Paper", "PAPER"}, LanguageCase{"fr", "BtnClose", "BTNCLOSE"},
                      // English, and a language without a translation.
                      LanguageCase{"", "ButtonInstall", "BUTTONINSTALL"},
                      LanguageCase{"pt", "ButtonInstall", "BUTTONINSTALL"}),
    [](const ::testing::TestParamInfo<LanguageCase> &info) { return "case" + std::to_string(info.index); });

} // namespace
