// The language the launcher picks from the player's list of languages.
#include "platform/UiLanguage.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
struct ChoiceCase {
    const char *why;
    QStringList uiLanguages;
    QString expected;
};

const QStringList Shipped = {QStringLiteral("de"), QStringLiteral("fr")};

class UiLanguageChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(UiLanguageChoice, PicksTheFirstShippedLanguageUnlessEnglishComesFirst)
{
    const ChoiceCase &c = GetParam();
    EXPECT_EQ(UiLanguage::Choose(c.uiLanguages, Shipped), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLanguageChoice,
    ::testing::Values(
        ChoiceCase{"a German locale", {"de-DE", "de"}, "de"},
        ChoiceCase{"a region the translation does not name", {"de-AT"}, "de"},
        ChoiceCase{"Canadian French", {"fr-CA", "fr"}, "fr"},
        ChoiceCase{"POSIX spelling with charset and modifier", {"fr_BE.UTF-8@euro"}, "fr"},
        ChoiceCase{"upper-case spelling", {"DE_CH"}, "de"},
        ChoiceCase{"LANGUAGE's order: French before German", {"fr", "de"}, "fr"},
        ChoiceCase{"an unshipped language first, then a shipped one", {"pt-BR", "pt", "de"}, "de"},
        ChoiceCase{"English before German stays English", {"en-GB", "de"}, ""},
        ChoiceCase{"plain English", {"en-US", "en"}, ""},
        ChoiceCase{"only unshipped languages fall back to English", {"ja-JP", "ja"}, ""},
        ChoiceCase{"the C locale is no language", {"C", "de"}, "de"},
        ChoiceCase{"POSIX alone", {"POSIX"}, ""},
        ChoiceCase{"nothing at all", {}, ""},
        ChoiceCase{"empty and blank entries are skipped", {"", " ", "fr"}, "fr"},
        ChoiceCase{"a language code that only starts like a shipped one", {"frr", "dee"}, ""}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return "case" + std::to_string(info.index); });

TEST(UiLanguageChoice, NothingShippedIsEnglish)
{
    EXPECT_EQ(UiLanguage::Choose({QStringLiteral("de")}, {}), QString());
}
} // namespace
