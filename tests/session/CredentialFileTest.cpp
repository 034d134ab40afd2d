// Without a desktop keyring the saved password stays in "Quorvel.dat", byte for byte as the
// file layer alone writes it. Run on a private session bus that has no keyring on it, and
// again with no session bus at all (QUORVEL_TEST_SESSION_BUS=none).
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
constexpr int LimitMs = 60000;

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool noBus()
{
    return qEnvironmentVariable("QUORVEL_TEST_SESSION_BUS") == QLatin1String("none");
}

// The file as the file layer alone leaves it after the same steps.
QByteArray fileLayerBytes(const QString &email, const QString &password, bool saveChecked)
{
    TempWorkDir dir;
    LocalSettings settings(Key);
    settings.LoadSavedCredentials();
    settings.SaveCredentials(email, password, saveChecked);
    return readFile("Quorvel.dat");
}

} // namespace

class CredentialFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (noBus()) {
            // An address nothing listens on: connecting fails at once.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-test/bus");
            return;
        }
        s_bus = new PrivateSessionBus(PrivateSessionBus::Keyring::None);
        s_bus->use();
    }
    static void TearDownTestSuite()
    {
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override
    {
        if (s_bus) {
            ASSERT_TRUE(s_bus->waitUntilReady()) << s_bus->problem().toStdString();
        }
    }

    static PrivateSessionBus *s_bus;
};

PrivateSessionBus *CredentialFile::s_bus = nullptr;

TEST_F(CredentialFile, SavesAndLoadsExactlyAsTheFileLayer)
{
    struct Case {
        QString password;
        bool saveChecked, kept;
    } const cases[] = {
        {QStringLiteral("s3cret!~{}|"), true, true},
        {QStringLiteral("p4ss word"), true, false}, // the cell cannot hold it: refused as before
        {QStringLiteral("pässwörd€"), true, false},
        {QStringLiteral("s3cret!~"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const QByteArray expected = fileLayerBytes(Email, c.password, c.saveChecked);
        TempWorkDir dir;
        {
            LocalSettings settings(Key);
            CredentialStore store(settings);
            const SavedCredentials first = store.load();
            EXPECT_FALSE(first.saved);
            EXPECT_FALSE(first.passwordPending);
            ASSERT_TRUE(QTest::qWaitFor([&] { return store.place() != CredentialStore::Place::Unknown; }, LimitMs));
            EXPECT_EQ(store.place(), CredentialStore::Place::File);

            const SavedCredentials shown = store.save(Email, c.password, c.saveChecked);
            EXPECT_FALSE(store.busy()); // written at once
            EXPECT_EQ(shown.saved, c.kept);
            EXPECT_EQ(shown.passwordRefused, c.saveChecked && !c.kept);
        }
        EXPECT_EQ(readFile("Quorvel.dat"), expected);

        LocalSettings settings(Key);
        CredentialStore store(settings);
        QSignalSpy read(&store, &CredentialStore::savedPasswordRead);
        QSignalSpy lost(&store, &CredentialStore::savedPasswordLost);
        const SavedCredentials loaded = store.load();
        EXPECT_FALSE(loaded.passwordPending);
        EXPECT_EQ(loaded.saved, c.kept);
        EXPECT_EQ(loaded.password, c.kept ? c.password : QString());
        QTest::qWait(200);
        EXPECT_TRUE(read.isEmpty() && lost.isEmpty());
    }
}

// Saved on a desktop with a keyring, started where there is none: the password cannot be
// had, which is reported (once) so that the login is not tried with an empty one.
TEST_F(CredentialFile, KeyringLoginWithoutAKeyringIsReportedAsLost)
{
    TempWorkDir dir;
    ASSERT_TRUE(WriteKeyringSavedLogin(Email));

    LocalSettings settings(Key);
    CredentialStore store(settings);
    QSignalSpy read(&store, &CredentialStore::savedPasswordRead);
    QSignalSpy lost(&store, &CredentialStore::savedPasswordLost);
    const SavedCredentials loaded = store.load();
    EXPECT_TRUE(loaded.passwordPending);
    EXPECT_EQ(loaded.email, Email);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, LimitMs));
    QTest::qWait(50);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_TRUE(read.isEmpty());
}
