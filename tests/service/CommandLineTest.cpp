#include "ServiceFixture.h"

#include <QFile>

TEST(ServiceCommandLine, ErrorsAreSentencesWithNonZeroStatus)
{
    RunningService service;
    struct Case {
        QStringList args;
        QByteArray input;
        const char *errorPart;
    };
    const Case cases[] = {
        {{"add-user", "alice@example.com", "alice"}, "", "No password was given on standard input."},
        // The password is never taken from the command line.
        {{"add-user", "alice@example.com", "alice", "secret"}, "", "takes 2 argument(s)"},
        {{"add-user", "not-an-address", "alice"}, "pw\n", "e-mail address must hold"},
        {{"add-user", "a@example.com", "bad name|x"}, "pw\n", "user name must be"},
        {{"disable-user", "nobody"}, "", "There is no account named 'nobody'."},
        {{"set-launcher-version", "1.0^2"}, "", "A version is four numbers"},
        {{"set-game-version", "NoSuchGame", "1.0.0.0"}, "", "no game with the folder name"},
        {{"set", "ads", "10000"}, "", "from 0 to 9999"},
        {{"set", "colour", "3"}, "", "is not a setting"},
        {{"switch", "maybe"}, "", "switch takes 'on' or 'off'."},
        {{"serve", "--port", "0"}, "", "serve needs --cert FILE and --key FILE (or --plain-http"},
        // A host name would be compared with the peer's address text and never match.
        {{"serve", "--trusted-proxy", "localhost"}, "", "'localhost' is not an IP address."},
    };
    for (const Case &c : cases) {
        QByteArray errors;
        EXPECT_NE(service.command(c.args, c.input, nullptr, &errors), 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(errors.contains(c.errorPart)) << errors.toStdString();
    }
    ASSERT_EQ(service.command({"add-user", "Alice@Example.com", "alice"}, "pw\n"), 0);
    QByteArray errors;
    EXPECT_EQ(service.command({"add-user", "alice@example.COM", "other"}, "pw\n", nullptr, &errors), 1);
    EXPECT_TRUE(errors.contains("already exists")) << errors.toStdString();
}

TEST(ServiceCommandLine, CommandsOnAMissingDataFolderSayHowToMakeOne)
{
    QProcess process;
    process.start(BinDir() + "/quorvel-service", {"show", "/nonexistent/quorvel"});
    // False on a timeout or a failed start, when the exit code below would mean nothing.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("run 'quorvel-service init /nonexistent/quorvel' first."));
}

TEST(ServiceCommandLine, PasswordsAreStoredOnlyAsArgon2idHashes)
{
    RunningService service;
    ASSERT_EQ(service.command({"add-user", "alice@example.com", "alice"}, "correct horse\n"), 0);
    QFile database(service.dataDir() + "/quorvel.db");
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray bytes = database.readAll();
    QFile wal(service.dataDir() + "/quorvel.db-wal");
    // In SQLite's write-ahead mode a fresh commit can sit in the -wal file until a checkpoint
    // copies it to the database. The new row may be in either file, so both are searched; a
    // missing -wal counts as empty.
    const QByteArray walBytes = wal.open(QIODevice::ReadOnly) ? wal.readAll() : QByteArray();
    EXPECT_FALSE(bytes.contains("correct horse") || walBytes.contains("correct horse"));
    EXPECT_TRUE(bytes.contains("$argon2id$") || walBytes.contains("$argon2id$"));
}
