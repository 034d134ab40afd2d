/*
 * Checks how form fields become a request body: order is kept, a field with an empty value
 * vanishes together with its name, and the rest is percent-encoded from UTF-8.
 */
#include "platform/FormFields.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(EncodeFormBody, KeepsOrderDropsEmptyValuesAndEncodesEveryReservedCharacter)
{
    const FormFields fields = {{"message", "Keep Me Loged!"},
                               {"email", ""},
                               {"chattext", "a+b & c=d%"},
                               {"wshpto", ""},
                               {"name", QString::fromUtf8("Zo\xc3\xab")}};
    EXPECT_EQ(EncodeFormBody(fields),
              "message=Keep%20Me%20Loged%21&chattext=a%2Bb%20%26%20c%3Dd%25&name=Zo%C3%AB");
}

TEST(EncodeFormBody, AllValuesEmptyGivesAnEmptyBody)
{
    // A null QString counts as empty too.
    EXPECT_EQ(EncodeFormBody({{"a", ""}, {"b", QString()}}), "");
}
