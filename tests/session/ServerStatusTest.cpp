#include "session/KeepAliveRequest.h"
#include "session/ServerStatus.h"
#include "session/ServerStatusDecision.h"
#include "session/VersionList.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString Launcher = QStringLiteral("1.0.0.4");

// A status after one good reply: counts 3 and 2, every row at "9.9".
struct StatusFixture : ::testing::Test {
    ServerStatus status;

    void SetUp() override
    {
        status.readStatusReply("ON!|xx|0003|002|1.0.0.4", Launcher, false);
        status.ServerVersion.Fill("9.9");
    }
    QList<QByteArray> serverVersions() const
    {
        QList<QByteArray> versions;
        for (const QByteArray &version : status.ServerVersion)
            versions.append(version);
        return versions;
    }
};

} // namespace

TEST_F(StatusFixture, RepliesAreReadByPosition)
{
    struct Case {
        const char *reply;
        const char *state;
        std::int32_t adCount;
        std::int16_t newsCount;
        const char *latest;
    } cases[] = {
        {"ON!|xx|0012|005|1.0.0.5", "ON", 12, 5, "1.0.0.5"},
        {"OFF|xx|0001|001|1.0.0.4", "OFF", 1, 1, "1.0.0.4"},
        {"ON!|LO|0000|000|", "ON", 0, 0, ""},
        // Short replies: the counts read what is there, the version list is empty.
        {"ON!|", "ON", 3, 2, ""},
        {"OFF|xx|7", "OFF", 7, 2, ""},
        // Counts that are not decimal numbers keep their values.
        {"ON!|xx|00a1|0x2|1.0.0.4", "ON", 3, 2, "1.0.0.4"},
        {"ON!|xx| 12 |-1 |1.0.0.4", "ON", 3, 2, "1.0.0.4"},
        {"<html><body>Bad Gateway</body></html>", "Error", 3, 2, "Unknown"},
        {"", "Error", 3, 2, "Unknown"},
        {"on!|xx|0004|004|1.0.0.4", "Error", 4, 4, "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        SetUp();
        status.readStatusReply(QString::fromLatin1(c.reply), Launcher, false);
        EXPECT_EQ(status.ServerState, c.state);
        EXPECT_EQ(status.AdCount, c.adCount);
        EXPECT_EQ(status.NewsCount, c.newsCount);
        EXPECT_EQ(status.LatestLauncherVersion, c.latest);
    }
}

TEST_F(StatusFixture, VersionListFillsTheRowsInCatalogOrder)
{
    status.readStatusReply("ON!|xx|0003|002|1.0.0.5^2.0^NoVer", Launcher, false);
    QList<QByteArray> expected(GameCount, "9.9");
    expected[0] = "2.0";
    expected[1] = "NoVer";
    EXPECT_EQ(status.LatestLauncherVersion, "1.0.0.5");
    EXPECT_EQ(serverVersions(), expected);

    // A list ending in "^" gives the row after the last "^" an empty version.
    status.readStatusReply("ON!|xx|0003|002|1.0.0.5^1.1^", Launcher, false);
    expected[0] = "1.1";
    expected[1] = "";
    EXPECT_EQ(serverVersions(), expected);

    // Empty fields count; fields beyond the last row are ignored.
    QString longList = "1.0.0.4^^";
    for (int i = 2; i < GameCount + 3; ++i)
        longList += QString::number(i) + (i + 1 < GameCount + 3 ? "^" : "");
    ParseVersionList(longList, status.LatestLauncherVersion, status.ServerVersion);
    EXPECT_EQ(serverVersions()[0], "");
    EXPECT_EQ(serverVersions()[1], "2");
    EXPECT_EQ(serverVersions()[12], "13");

    // Without "^" the text is only the launcher version.
    ParseVersionList("1.0.0.6", status.LatestLauncherVersion, status.ServerVersion);
    EXPECT_EQ(status.LatestLauncherVersion, "1.0.0.6");
    EXPECT_EQ(serverVersions()[12], "13");
}

TEST_F(StatusFixture, UnknownAndErrorRepliesMakeEveryVersionUnknown)
{
    status.readStatusReply("ON!|xx|0003|002|Unknown", Launcher, false);
    EXPECT_EQ(status.LatestLauncherVersion, "Unknown");
    EXPECT_EQ(serverVersions(), QList<QByteArray>(GameCount, "Unknown"));

    SetUp();
    status.readStatusReply("Service down", Launcher, false);
    EXPECT_EQ(serverVersions(), QList<QByteArray>(GameCount, "Unknown"));
}

TEST_F(StatusFixture, TimeoutKeepsTheGameVersions)
{
    // Unlike an unreadable reply, a timeout resets the state and launcher version but leaves the
    // rows as they were.
    status.readTimeout();
    EXPECT_EQ(status.ServerState, "Error");
    EXPECT_EQ(status.LatestLauncherVersion, "Unknown");
    EXPECT_EQ(serverVersions(), QList<QByteArray>(GameCount, "9.9"));
}

TEST_F(StatusFixture, LogOutRequestOnlyForALoggedInSession)
{
    EXPECT_TRUE(status.readStatusReply("ON!|LO|0003|002|1.0.0.4", Launcher, true)
                    .forceLogOut);
    EXPECT_FALSE(status.readStatusReply("ON!|LO|0003|002|1.0.0.4", Launcher, false)
                     .forceLogOut);
    EXPECT_TRUE(status.readStatusReply("OFF|LO|", Launcher, true).forceLogOut);
    EXPECT_FALSE(status.readStatusReply("ON!|lo|0003|002|1.0.0.4", Launcher, true)
                     .forceLogOut);
    EXPECT_FALSE(status.readStatusReply("ON!|LO", Launcher, true).forceLogOut);
}

TEST_F(StatusFixture, AutoLogInIsRearmedByTheVersionOfThePreviousReply)
{
    // Previous reply announced this launcher: re-armed, even though this one announces another.
    EXPECT_TRUE(status.readStatusReply("ON!|xx|0003|002|1.0.0.5", Launcher, false)
                    .rearmAutoLogIn);
    // Previous now 1.0.0.5: not re-armed, whatever this reply says.
    EXPECT_FALSE(status.readStatusReply("ON!|xx|0003|002|1.0.0.4", Launcher, false)
                     .rearmAutoLogIn);
    // Only online replies re-arm.
    EXPECT_FALSE(status.readStatusReply("OFF|xx|0003|002|1.0.0.4", Launcher, false)
                     .rearmAutoLogIn);
    // "Unknown" never matches, even for a launcher whose version text would be "Unknown".
    status.readTimeout();
    EXPECT_FALSE(status.readStatusReply("ON!|xx|0003|002|Unknown", "Unknown", false)
                     .rearmAutoLogIn);
}

TEST(DecideServerStatus, StatusWordSessionBarAndLogouts)
{
    struct Case {
        const char *state, *latest;
        bool loggedIn;
        const char *word;
        std::uint32_t colour;
        // nullopt is expected whenever the state is not "ON", and it compares unequal to false, so
        // the two cannot be mixed up.
        std::optional<bool> logOutButton;
        bool eMailShown, loginScreen, logOut, updateButton;
    } cases[] = {
        {"ON", "1.0.0.4", true, "ONLINE", 0xFF7CFC00, true, true, false, false, false},
        {"ON", "1.0.0.4", false, "ONLINE", 0xFF7CFC00, false, false, false, false, false},
        {"OFF", "1.0.0.4", true, "OFFLINE", 0xFFFF6347, std::nullopt, false, false, true, false},
        {"OFF", "1.0.0.4", false, "OFFLINE", 0xFFFF6347, std::nullopt, false, false, false, false},
        {"Error", "Unknown", true, "Unavaiable", 0xFFFF4500, std::nullopt, false, true, true, false},
        {"", "", false, "Unavaiable", 0xFFFF4500, std::nullopt, false, true, false, false},
        {"ON", "", true, "ONLINE", 0xFF7CFC00, true, true, true, true, false},
        {"ON", "1.0.0.5", true, "ONLINE", 0xFF7CFC00, true, true, false, true, true},
        {"ON", "1.0.0.3", false, "ONLINE", 0xFF7CFC00, false, false, false, false, false},
        {"ON", "1.0.0.3", true, "ONLINE", 0xFF7CFC00, true, true, false, true, false},
        {"ON", "1.0.0.10", true, "ONLINE", 0xFF7CFC00, true, true, false, true, true},
        {"ON", "1.0.1", true, "ONLINE", 0xFF7CFC00, true, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.latest + (c.loggedIn ? " in" : " out"));
        const ServerStatusDecision d = DecideServerStatus(c.state, c.latest, Launcher, c.loggedIn);
        EXPECT_EQ(d.statusWord, c.word);
        EXPECT_EQ(d.statusColour, c.colour);
        EXPECT_EQ(d.logOutButtonVisible, c.logOutButton);
        EXPECT_EQ(d.eMailTextShowsSession, c.eMailShown);
        EXPECT_EQ(d.showLoginScreen, c.loginScreen);
        EXPECT_EQ(d.forceLogOut, c.logOut);
        EXPECT_EQ(d.updateButtonVisible, c.updateButton);
    }
}

TEST(DecideServerStatus, VersionText)
{
    // A newer version is named beside the running one; an unknown or empty one gives no text at
    // all, not an empty string.
    EXPECT_EQ(DecideServerStatus("ON", "1.0.0.5", "1.0.0.4", false).versionText,
              "v1.0.0.4   Please update !     New  v1.0.0.5");
    EXPECT_EQ(DecideServerStatus("OFF", "1.0.0.4", "1.0.0.4", false).versionText, "v1.0.0.4");
    EXPECT_EQ(DecideServerStatus("ON", "Unknown", "1.0.0.4", false).versionText, std::nullopt);
    EXPECT_EQ(DecideServerStatus("ON", "", "1.0.0.4", false).versionText, std::nullopt);
    // An older launcher offers no update: the bar shows the running version.
    EXPECT_EQ(DecideServerStatus("ON", "0.9.0.0", "1.0.0.4", false).versionText, "v1.0.0.4");
}

TEST(DecideServerStatus, OnlyAnOlderAnnouncedLauncherIsReportedAsOlder)
{
    struct Case {
        const char *latest;
        bool older;
    } const cases[] = {
        {"1.0.0.3", true}, {"0.9.9.9", true}, {"1.0.0.4", false}, {"1.0.0.5", false},
        {"1.0.0.40", false}, {"1.0", false}, {"Unknown", false}, {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.latest);
        EXPECT_EQ(DecideServerStatus("ON", c.latest, Launcher, true).olderLauncherAnnounced, c.older);
    }
    EXPECT_EQ(OlderLauncherAnnouncedLine("0.9.0.0"), "The service announces an older launcher (v0.9.0.0): no update.");
}

TEST(KeepAliveRequest, EmptySessionFieldsAreLeftOut)
{
    // An empty e-mail and user name drop out, but the login id is sent even as "0".
    EXPECT_EQ(EncodeFormBody(KeepAliveRequestFields("", "0", "")),
              "message=Keep%20Me%20Loged%21&loginid=0");
    EXPECT_EQ(EncodeFormBody(KeepAliveRequestFields("a@b.c", "42", "Bob")),
              "message=Keep%20Me%20Loged%21&email=a%40b.c&loginid=42&username=Bob");
}
