/*
 * Checks the text side of logging in and out: reading the service's reply, refusing a login before
 * it is sent, and building the form bodies. Raw bytes pass through ReadReplyText into a QString
 * that ParseLoginReply takes apart, so the byte test ends with a parse to cover the two together.
 * Three tests walk a table and name the failing row with SCOPED_TRACE. Lower-casing of e-mail
 * addresses is checked in this process and again in a child started with a Turkish locale, where
 * "I" and "i" pair up differently.
 */
#include "session/LoginReply.h"
#include "session/LoginRequest.h"
#include "session/ReplyText.h"

#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// One reply and what must be read from it. There is room for a single console line, so a granted
// login, which prints two, does not fit this table.
struct KeywordCase {
    const char *reply;
    LoginReplyKind kind;
    LoginOutcome outcome;
    const char *line; // nullptr: no console line
};

} // namespace

TEST(ParseLoginReply, EveryKeywordInItsOrder)
{
    // "Error!" counts only as the whole reply, so "Error! and more" is Unknown, while "LogOffOK!"
    // and "WrongUsrPass!" are still recognised with text after them. Case and the closing "!"
    // matter, hence Unknown for "logoffok!" and "LogIn Granted".
    const KeywordCase cases[] = {
        {"Error!", LoginReplyKind::LogInFailed, LoginOutcome::Failure, "LogIn failed!"},
        {"Error! and more", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
        {"Error", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
        {"LogOffOK!", LoginReplyKind::LogOffOk, LoginOutcome::None, "LogOff successful."},
        {"LogOffOK! trailing text", LoginReplyKind::LogOffOk, LoginOutcome::None,
         "LogOff successful."},
        {"ErrLogOff!", LoginReplyKind::LogOffError, LoginOutcome::None, "Error Loging Off."},
        {"AccDisabled!", LoginReplyKind::AccountDisabled, LoginOutcome::Failure,
         "Your account is disabled!"},
        {"WrongUsrPass!x", LoginReplyKind::WrongUserOrPassword, LoginOutcome::Failure,
         "Wrong Username or Password!"},
        {"MaxClientsReached!", LoginReplyKind::MaxClientsReached, LoginOutcome::Failure,
         "Maximum clients online is reached! Please try again later."},
        {"logoffok!", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
        {"LogIn Granted", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
        {"", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
        {"<html>502 Bad Gateway</html>", LoginReplyKind::Unknown, LoginOutcome::None, nullptr},
    };
    for (const KeywordCase &c : cases) {
        SCOPED_TRACE(c.reply);
        const LoginReply reply = ParseLoginReply(QString::fromLatin1(c.reply));
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.outcome, c.outcome);
        // A nullptr line becomes an empty list: an unknown reply must add nothing to the console,
        // not even a blank line.
        EXPECT_EQ(reply.consoleLines,
                  c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
    }
}

TEST(ParseLoginReply, GrantedSplitsAtTheLastBarFromPosition16)
{
    // Counting from 1, the keyword fills characters 1 to 14, character 15 is skipped, and the rest
    // starts at 16. "LogIn Granted! Bo|b|7" leaves "Bo|b|7", cut at its last bar into "Bo|b" and
    // "7"; "LogIn Granted!||9" leaves "|9", so the name is empty and the id is "9".
    struct Case {
        const char *reply, *userName, *loginId;
    } cases[] = {
        {"LogIn Granted!|Bob|42", "Bob", "42"},
        {"LogIn Granted! Bo|b|7", "Bo|b", "7"},       // the name keeps the first "|"
        {"LogIn Granted!|Bob", "Bob", ""},            // "|" at 15 is not a separator
        {"LogIn Granted! Bob", "Bob", ""},            // no "|": the whole rest is the name
        {"LogIn Granted!||9", "", "9"},
        {"LogIn Granted!|Bob|", "Bob", ""},
        {"LogIn Granted!", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const LoginReply reply = ParseLoginReply(QString::fromLatin1(c.reply));
        EXPECT_EQ(reply.outcome, LoginOutcome::Granted);
        EXPECT_EQ(reply.userName, QString::fromLatin1(c.userName));
        EXPECT_EQ(reply.loginId, QString::fromLatin1(c.loginId));
        // The greeting comes even without a name: a bare "LogIn Granted!" gives "Welcome .".
        EXPECT_EQ(reply.consoleLines,
                  (QStringList{"Welcome " + QString::fromLatin1(c.userName) + ".",
                               "Type '/?' to display commands."}));
    }
}

TEST(ReadReplyText, OneCharacterPerByte)
{
    // The explicit length keeps the zero byte, the 22nd, in the data; a length found by looking
    // for a terminator would stop at 21.
    const QByteArray body("LogIn Granted!|J\xf6rg|\x80\x00x", 22);
    const QString text = ReadReplyText(body);
    // The loop below indexes text by positions in body, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(text.size(), body.size());
    // char may be signed, so the cast keeps \xf6 at 246 instead of a negative number that no
    // UTF-16 unit equals.
    for (qsizetype i = 0; i < body.size(); ++i)
        EXPECT_EQ(text[i].unicode(), static_cast<unsigned char>(body[i]));
    EXPECT_EQ(ParseLoginReply(text).userName, QString::fromLatin1("J\xf6rg"));
}

TEST(CheckLogInAllowed, ChecksRunInOrderAndTheFirstFailingOneAnswers)
{
    struct Case {
        const char *state, *latest, *email, *password;
        LoginRefusal expected;
    } cases[] = {
        {"ON", "1.0.0.4", "a@b.c", "pw", LoginRefusal::None},
        {"", "1.0.0.4", "a@b.c", "pw", LoginRefusal::ServerOffline},
        {"OFF", "1.0.0.5", "", "", LoginRefusal::ServerOffline},
        {"Error", "1.0.0.4", "a@b.c", "pw", LoginRefusal::ServerOffline},
        {"on", "1.0.0.4", "a@b.c", "pw", LoginRefusal::ServerOffline},
        {"ON", "1.0.0.5", "", "", LoginRefusal::UpdateNeeded},
        {"ON", "1.0.0.3", "a@b.c", "pw", LoginRefusal::UpdateNeeded},
        {"ON", "Unknown", "a@b.c", "pw", LoginRefusal::UpdateNeeded},
        {"ON", "1.0.0.4", "", "pw", LoginRefusal::MissingCredentials},
        {"ON", "1.0.0.4", "a@b.c", "", LoginRefusal::MissingCredentials},
    };
    for (const Case &c : cases) {
        // Starting from a std::string makes each + join text; two const char pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.state) + " " + c.latest + " " + c.email);
        EXPECT_EQ(CheckLogInAllowed(c.state, "1.0.0.4", c.latest, c.email, c.password),
                  c.expected);
    }
    EXPECT_EQ(LoginRefusalText(LoginRefusal::ServerOffline), "Server Is OFFLINE !");
    EXPECT_EQ(LoginRefusalText(LoginRefusal::UpdateNeeded), "You need to Update Quorvel !");
    EXPECT_EQ(LoginRefusalText(LoginRefusal::MissingCredentials),
              "Please enter your E-mail and Password to Log In !");
    EXPECT_EQ(LoginRefusalText(LoginRefusal::None), "");
}

// Run only as the child of the test below, whose system locale is Turkish.
TEST(LoginRequest, EMailLowerCaseUnderTurkishLocaleChild)
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_TURKISH_LOCALE_CHILD"))
        GTEST_SKIP() << "runs as a child process only";
    // Without the Turkish locale in force the checks below would pass and prove nothing.
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("tr_TR"));
    // Turkish rules would turn "I" into a dotless "ı" and break the address.
    EXPECT_EQ(NormalizeLoginEMail("ALICE@EXAMPLE.COM"), "alice@example.com");
    // Just the ASCII letters change: "Ş" and "İ" stay as they are.
    EXPECT_EQ(NormalizeLoginEMail(QStringLiteral("IŞIK.İ@Example.COM")), QStringLiteral("iŞik.İ@example.com"));
}

TEST(LoginRequest, EMailLowerCaseIgnoresTheSystemLocale)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVEL_TURKISH_LOCALE_CHILD", "1");
    env.insert("LC_ALL", "tr_TR.UTF-8");
    env.insert("LANG", "tr_TR.UTF-8");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=LoginRequest.EMailLowerCaseUnderTurkishLocaleChild"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough, since a skipped test or a filter that matches nothing also ends
    // with 0. The summary line shows that the test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(LoginRequest, FieldsAndLowerCaseEMail)
{
    EXPECT_EQ(NormalizeLoginEMail("John.DOE@Example.ORG"), "john.doe@example.org");
    // The whole body is compared, so field order counts, and a space has to become %20 rather than
    // "+".
    EXPECT_EQ(EncodeFormBody(LoginRequestFields("a@b.c", "x")),
              "message=LogIn%20Request.&email=a%40b.c&password=x");
    // Before any login the logoff would carry only the message and login id "0".
    EXPECT_EQ(EncodeFormBody(LogoffRequestFields("", "0")), "message=LogOFF%21&loginid=0");
    EXPECT_EQ(EncodeFormBody(LogoffRequestFields("a@b.c", "42")),
              "message=LogOFF%21&email=a%40b.c&loginid=42");
}
