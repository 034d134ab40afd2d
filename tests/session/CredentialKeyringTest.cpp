// The saved password in a real desktop keyring: gnome-keyring's Secret Service on a private
// session bus, read back independently with libsecret's own tool.
#include "session/CredentialStore.h"
#include "session/GridFile.h"
#include "support/KeyringSavedLogin.h"
#include "support/PrivateSessionBus.h"
#include "support/TempWorkDir.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray Key = "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&";
const QString Email = QStringLiteral("player@example.org");
// Generous: the keyring answers in milliseconds, a loaded machine must still pass.
constexpr int KeyringLimitMs = 60000;

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray firstStartBytes()
{
    QFile file(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + "/tests/foundation/fixtures/first-start-Quorvel.dat.hex");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QByteArray::fromHex(file.readAll().simplified().replace(' ', ""));
}

// The three cells of "Quorvel.dat" as written: e-mail, scrambled password, save mark.
QStringList fileCells()
{
    CellTable table;
    if (!LoadGridFile(table, QStringLiteral("Quorvel.dat")))
        return {};
    return {table.cell(0, 0), table.cell(1, 0), table.cell(2, 0)};
}

void waitForPlace(CredentialStore &store)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.place() != CredentialStore::Place::Unknown; }, KeyringLimitMs));
}

void waitUntilSettled(CredentialStore &store)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.busy(); }, KeyringLimitMs));
}

// What a fresh start finds: the load's result, then the keyring's answer.
struct LoadOutcome {
    SavedCredentials atOnce;
    QStringList read, lost;
};

LoadOutcome loadAsAtStart()
{
    LocalSettings settings(Key);
    CredentialStore store(settings);
    QSignalSpy read(&store, &CredentialStore::savedPasswordRead);
    QSignalSpy lost(&store, &CredentialStore::savedPasswordLost);
    LoadOutcome outcome;
    outcome.atOnce = store.load();
    EXPECT_TRUE(read.isEmpty() && lost.isEmpty()) << "the answer came from within load()";
    if (outcome.atOnce.passwordPending) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty() || !lost.isEmpty(); }, KeyringLimitMs));
    }
    QTest::qWait(50); // a second answer would show here
    for (const QList<QVariant> &args : read)
        outcome.read << args.at(0).toString();
    for (const QList<QVariant> &args : lost)
        outcome.lost << args.at(0).toString();
    return outcome;
}

} // namespace

class CredentialKeyring : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_bus = new PrivateSessionBus(PrivateSessionBus::Keyring::Unlocked);
        s_bus->use();
    }
    static void TearDownTestSuite()
    {
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_bus->waitUntilReady()) << s_bus->problem().toStdString(); }

    PrivateSessionBus &bus() { return *s_bus; }
    bool inKeyring(const QString &email)
    {
        bool found = false;
        bus().keyringPassword(email, &found);
        return found;
    }

    static PrivateSessionBus *s_bus;
};

PrivateSessionBus *CredentialKeyring::s_bus = nullptr;

// Any password is kept, the blank and the characters the file's cell cannot hold included;
// the file keeps the e-mail and the save mark with an empty password cell.
TEST_F(CredentialKeyring, EveryPasswordGoesToTheKeyringAndComesBack)
{
    for (const QString &password : {QStringLiteral("s3cret!~"), QStringLiteral("p4ss word"), QStringLiteral("pässwörd€")}) {
        SCOPED_TRACE(password.toStdString());
        TempWorkDir dir;
        {
            LocalSettings settings(Key);
            CredentialStore store(settings);
            EXPECT_FALSE(store.load().saved);
            waitForPlace(store);
            EXPECT_EQ(store.place(), CredentialStore::Place::Keyring);
            const SavedCredentials shown = store.save(Email, password, true);
            EXPECT_TRUE(shown.saved);
            EXPECT_FALSE(shown.passwordRefused);
            EXPECT_EQ(shown.password, password);
            waitUntilSettled(store);
        }
        EXPECT_EQ(fileCells(), QStringList({Email, QString(), QStringLiteral("Y")}));
        EXPECT_EQ(bus().keyringPassword(Email), password);

        const LoadOutcome start = loadAsAtStart();
        EXPECT_TRUE(start.atOnce.saved);
        EXPECT_TRUE(start.atOnce.passwordPending);
        EXPECT_EQ(start.atOnce.email, Email);
        EXPECT_TRUE(start.atOnce.password.isEmpty());
        EXPECT_EQ(start.read, QStringList{password});
        EXPECT_TRUE(start.lost.isEmpty());
    }
}

TEST_F(CredentialKeyring, UncheckingForgetsTheLoginInFileAndKeyring)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    CredentialStore store(settings);
    store.load();
    waitForPlace(store);
    store.save(Email, QStringLiteral("pw-to-forget"), true);
    waitUntilSettled(store);
    ASSERT_TRUE(inKeyring(Email));

    const SavedCredentials shown = store.save(Email, QStringLiteral("pw-to-forget"), false);
    EXPECT_FALSE(shown.saved);
    EXPECT_TRUE(shown.password.isEmpty());
    waitUntilSettled(store);
    EXPECT_FALSE(inKeyring(Email));
    EXPECT_EQ(readFile("Quorvel.dat"), firstStartBytes());
}

// The launcher keeps one saved login: saving another account's replaces the entry.
TEST_F(CredentialKeyring, AnotherEmailReplacesTheEntry)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    CredentialStore store(settings);
    store.load();
    waitForPlace(store);
    const QString first = QStringLiteral("first@example.org"), second = QStringLiteral("second@example.org");
    store.save(first, QStringLiteral("one"), true);
    waitUntilSettled(store);
    ASSERT_TRUE(inKeyring(first));
    store.save(second, QStringLiteral("two"), true);
    waitUntilSettled(store);
    EXPECT_FALSE(inKeyring(first));
    EXPECT_EQ(bus().keyringPassword(second), QStringLiteral("two"));
    EXPECT_EQ(fileCells(), QStringList({second, QString(), QStringLiteral("Y")}));
}

// Saves made faster than the keyring answers end as the last one says.
TEST_F(CredentialKeyring, SavesInQuickSuccessionEndAsTheLastOne)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    CredentialStore store(settings);
    store.load();
    waitForPlace(store);
    store.save(Email, QStringLiteral("first"), true);
    store.save(Email, QStringLiteral("second"), true);
    store.save(Email, QStringLiteral("third"), true);
    waitUntilSettled(store);
    EXPECT_EQ(bus().keyringPassword(Email), QStringLiteral("third"));

    store.save(Email, QStringLiteral("fourth"), true);
    store.save(Email, QStringLiteral("fourth"), false);
    waitUntilSettled(store);
    EXPECT_FALSE(inKeyring(Email));
    EXPECT_EQ(readFile("Quorvel.dat"), firstStartBytes());
}

// A file from before the keyring still logs in with its own password, which moves to the
// keyring at the next save.
TEST_F(CredentialKeyring, PasswordInTheFileMovesToTheKeyringAtTheNextSave)
{
    TempWorkDir dir;
    {
        LocalSettings before(Key);
        before.LoadSavedCredentials();
        ASSERT_TRUE(before.SaveCredentials(Email, QStringLiteral("0ld-pw"), true).saved);
    }
    ASSERT_FALSE(fileCells().value(1).isEmpty());

    LocalSettings settings(Key);
    CredentialStore store(settings);
    const SavedCredentials loaded = store.load();
    EXPECT_TRUE(loaded.saved);
    EXPECT_FALSE(loaded.passwordPending);
    EXPECT_EQ(loaded.password, QStringLiteral("0ld-pw"));
    waitForPlace(store);
    EXPECT_FALSE(inKeyring(Email));

    store.save(Email, loaded.password, true);
    waitUntilSettled(store);
    EXPECT_EQ(bus().keyringPassword(Email), QStringLiteral("0ld-pw"));
    EXPECT_EQ(fileCells(), QStringList({Email, QString(), QStringLiteral("Y")}));
}

// The file says saved, the keyring has no such entry: reported once, as if nothing was saved.
TEST_F(CredentialKeyring, MissingEntryIsReportedAsLost)
{
    TempWorkDir dir;
    ASSERT_TRUE(WriteKeyringSavedLogin(QStringLiteral("nobody@example.org")));

    const LoadOutcome start = loadAsAtStart();
    EXPECT_TRUE(start.atOnce.passwordPending);
    EXPECT_TRUE(start.read.isEmpty());
    ASSERT_EQ(start.lost.size(), 1);
}
