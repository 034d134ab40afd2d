// A keyring on the bus that refuses: gnome-keyring with its login keyring locked and no
// prompt to unlock it. The password then stays in the file as before keyrings, and a saved
// login whose password is in the keyring is reported lost.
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

// One key serves the bare file layer and the store alike, so that their files can be compared byte
// for byte.
const QByteArray Key = "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&";
const QString Email = QStringLiteral("player@example.org");
constexpr int KeyringLimitMs = 60000;

// A missing file reads as empty. The name is relative, so the working directory at the time of the
// call decides which file is read.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The suite shares one bus, which starts with an unlocked keyring; SetUp locks it before each
// test.
class CredentialLockedKeyring : public ::testing::Test {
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
    void SetUp() override
    {
        // Locking comes after the wait because the keyring has to be up before it can be told to
        // lock.
        ASSERT_TRUE(s_bus->waitUntilReady()) << s_bus->problem().toStdString();
        ASSERT_TRUE(s_bus->lockKeyring());
    }

    static PrivateSessionBus *s_bus;
};

PrivateSessionBus *CredentialLockedKeyring::s_bus = nullptr;

TEST_F(CredentialLockedKeyring, RefusedWriteLeavesThePasswordInTheFile)
{
    struct Case {
        QString password;
        bool fileKeepsIt;
    } const cases[] = {
        {QStringLiteral("s3cret!~"), true},
        {QStringLiteral("p4ss word"), false}, // nowhere to keep it: nothing saved, as before
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // The file layer alone, for the expected bytes.
        QByteArray expected;
        {
            // This folder's scope ends before the store's folder is made, so the two runs do not
            // share a file.
            TempWorkDir dir;
            LocalSettings settings(Key);
            settings.LoadSavedCredentials();
            settings.SaveCredentials(Email, c.password, true);
            expected = readFile("Quorvel.dat");
        }
        TempWorkDir dir;
        {
            LocalSettings settings(Key);
            CredentialStore store(settings);
            store.load();
            ASSERT_TRUE(QTest::qWaitFor([&] { return store.place() != CredentialStore::Place::Unknown; }, KeyringLimitMs));
            // A locked keyring still counts as the place for passwords; the refusal shows only
            // once save() tries to write.
            ASSERT_EQ(store.place(), CredentialStore::Place::Keyring);
            store.save(Email, c.password, true);
            // The fallback to the file follows the keyring's answer, so the bytes are compared
            // only after the store has settled.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !store.busy(); }, KeyringLimitMs));
        }
        EXPECT_EQ(readFile("Quorvel.dat"), expected);
        // Read through the file layer alone, so the keyring has no part in what is found.
        const SavedCredentials loaded = LocalSettings(Key).LoadSavedCredentials();
        EXPECT_EQ(loaded.saved, c.fileKeepsIt);
        EXPECT_EQ(loaded.password, c.fileKeepsIt ? c.password : QString());
    }
}

TEST_F(CredentialLockedKeyring, PasswordInALockedKeyringIsReportedLost)
{
    TempWorkDir dir;
    ASSERT_TRUE(WriteKeyringSavedLogin(Email));

    LocalSettings settings(Key);
    CredentialStore store(settings);
    // Both spies are attached before load(), so no answer can slip past them. The load itself
    // reports just a pending password; the loss arrives later through the event loop.
    QSignalSpy read(&store, &CredentialStore::savedPasswordRead);
    QSignalSpy lost(&store, &CredentialStore::savedPasswordLost);
    EXPECT_TRUE(store.load().passwordPending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, KeyringLimitMs));
    EXPECT_TRUE(read.isEmpty());
}
