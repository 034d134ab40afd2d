// How a game is started and found in the shop: its arguments, its program (Wine for a
// Windows program) and the title search.
#include "library/GameStart.h"
#include "library/ShopList.h"
#include "support/CatalogRows.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const GameEntry &Tidewater()
{
    return GameCatalog()[GameAt(4)];
}

TEST(GameStart, ArgumentsAreTheCredentialsSplitAtBlanksUnlessTheServiceKeepsNoVersions)
{
    const struct {
        QByteArray ServerVersion;
        QString Email, Password;
        QStringList Expected;
    } cases[] = {
        {"1.0.0.0", "a@example.com", "secret", {"a@example.com", "secret"}},
        {"Unknown", "a@example.com", "secret", {"a@example.com", "secret"}},
        {"", "a@example.com", "secret", {"a@example.com", "secret"}},
        {"1.0.0.0", "a@example.com", "two  words\tand tab", {"a@example.com", "two", "words", "and", "tab"}},
        {"1.0.0.0", "a@example.com", "\"quoted\"", {"a@example.com", "\"quoted\""}},
        {"1.0.0.0", "a@example.com", "", {"a@example.com"}},
        {"NoVer", "a@example.com", "secret", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GameArguments(c.ServerVersion, c.Email, c.Password), c.Expected)
            << c.ServerVersion.constData() << " " << c.Password.toStdString();
}

TEST(GameStart, AWindowsProgramRunsThroughWineOrIsRefused)
{
    TempWorkDir dir;
    const GameEntry &row = Tidewater();
    const QByteArray version = "1.0.0.0";
    ASSERT_TRUE(QDir().mkpath("Games/TidewaterTales"));
    QFile program("Games/TidewaterTales/TidewaterTales.exe");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("\x7f" "ELF");
    program.close();
    const QString absolute = QDir::current().absoluteFilePath(program.fileName());

    GameStart start = PlanGameStart(PlayerFolders::FromCurrentDirectory(), row, version, "a@example.com", "pw", "/usr/bin/wine");
    EXPECT_EQ(start.Program, absolute);
    EXPECT_EQ(start.Arguments, QStringList({"a@example.com", "pw"}));
    EXPECT_EQ(start.WorkingFolder, QDir::current().absoluteFilePath("Games/TidewaterTales"));

    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("MZ\x90");
    program.close();
    start = PlanGameStart(PlayerFolders::FromCurrentDirectory(), row, version, "a@example.com", "pw", "/usr/bin/wine");
    EXPECT_EQ(start.Program, "/usr/bin/wine");
    EXPECT_EQ(start.Arguments, QStringList({absolute, "a@example.com", "pw"}));
    start = PlanGameStart(PlayerFolders::FromCurrentDirectory(), row, version, "a@example.com", "pw", "");
    EXPECT_TRUE(start.Program.isEmpty());
    EXPECT_EQ(start.Refusal, "Tidewater Tales is a Windows program: install Wine to play it.");
}

TEST(GameStart, UpdateArchiveName)
{
    EXPECT_EQ(UpdateArchiveName(Tidewater(), "1.1.0.0"), "TidewaterTales.U.1.1.0.0.zip");
}

TEST(ShopSearch, ComparesLowerCasedPiecesOfTheTitleOnly)
{
    const TGameCatalog &catalog = GameCatalog();
    ShopList shop;
    for (GameId id : GameId::All())
        if (shop.Offered(id) && id != GameAt(6))
            shop.InvertOffered(id);
    ASSERT_EQ(catalog[GameAt(6)].Title, "Neon Courier");
    EXPECT_EQ(shop.FilterShopGames(catalog, "COURIER"), 1u);
    EXPECT_EQ(shop.List()[0], 6);
    EXPECT_EQ(shop.FilterShopGames(catalog, "Action"), 0u); // the genre is not searched
    EXPECT_EQ(shop.FilterShopGames(catalog, "Neon Courier!"), 0u); // longer than the title
    EXPECT_EQ(shop.FilterShopGames(catalog, "neon courier"), 1u);  // the whole title
    EXPECT_EQ(shop.FilterShopGames(catalog, "Hollow"), 0u);        // a title not offered
}

} // namespace
