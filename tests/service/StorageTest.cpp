// The database's kept statements: each is compiled once and handed out again reset, and one
// still in use is never handed out a second time. The accounts the session checks read by id
// are kept until the data version moves; the settings revision moves with every commit, counted
// in a file every process maps.
#include "service/CommitCount.h"
#include "service/SqliteDatabase.h"
#include "service/Storage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace service;

namespace {

std::filesystem::path NewFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-storage-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

} // namespace

TEST(Storage, KeptStatementsStartFreshAndNeverServeTwoUsersAtOnce)
{
    const auto root = NewFolder();
    ASSERT_FALSE(root.empty());
    {
        Storage storage(DataFolder{root}, true);
        auto lock = storage.lock();
        storage.exec("CREATE TABLE numbers (n INTEGER); INSERT INTO numbers VALUES (1), (2), (3);");
        const std::string sql = "SELECT n FROM numbers WHERE n >= ?1 ORDER BY n";
        {
            auto outer = storage.prepare(sql);
            outer.bind(1, std::int64_t(2));
            ASSERT_TRUE(outer.step());
            EXPECT_EQ(outer.integer(0), 2);
            // The same text while the first is half-way through its rows.
            auto inner = storage.prepare(sql);
            inner.bind(1, std::int64_t(1));
            ASSERT_TRUE(inner.step());
            EXPECT_EQ(inner.integer(0), 1);
            ASSERT_TRUE(outer.step());
            EXPECT_EQ(outer.integer(0), 3);
            EXPECT_FALSE(outer.step());
        }
        {
            // Given back with no value bound: "n >= NULL" matches nothing.
            auto unbound = storage.prepare(sql);
            EXPECT_FALSE(unbound.step());
        }
        // From the first row again, and a row written meanwhile is seen.
        storage.exec("INSERT INTO numbers VALUES (0)");
        auto again = storage.prepare(sql);
        again.bind(1, std::int64_t(0));
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.integer(0), 0);
    }
    std::filesystem::remove_all(root);
}

TEST(Storage, AccountsReadByIdFollowTheOperatorsChangesFromTheNextRevisionCheck)
{
    const auto root = NewFolder();
    ASSERT_FALSE(root.empty());
    {
        SqliteDatabase service(DataFolder{root}, true);
        SqliteDatabase operatorLine(DataFolder{root}, false);
        operatorLine.addAccount("alice@example.com", "alice", "hash");
        const std::int64_t id = operatorLine.accountByEmail("alice@example.com")->id;

        service.settingsRevision();
        ASSERT_FALSE(service.accountById(id)->disabled);
        ASSERT_TRUE(operatorLine.setDisabled("alice", true));
        // Seen at the revision check each request starts with, not before.
        EXPECT_FALSE(service.accountById(id)->disabled);
        service.settingsRevision();
        EXPECT_TRUE(service.accountById(id)->disabled);

        // The service's own change is seen at once.
        ASSERT_TRUE(service.raiseSessionEpoch("alice"));
        EXPECT_EQ(service.accountById(id)->sessionEpoch, 2);
        EXPECT_FALSE(service.accountById(id + 1).has_value());
    }
    std::filesystem::remove_all(root);
}

TEST(Storage, SettingsRevisionMovesWithEveryCommitOfEitherSideOnly)
{
    const auto root = NewFolder();
    ASSERT_FALSE(root.empty());
    {
        SqliteDatabase service(DataFolder{root}, true);
        SqliteDatabase operatorLine(DataFolder{root}, false);
        const std::int64_t first = service.settingsRevision();
        EXPECT_EQ(service.settingsRevision(), first);

        operatorLine.storeSetting("online", "0");
        const std::int64_t afterOperator = service.settingsRevision();
        EXPECT_NE(afterOperator, first);
        EXPECT_EQ(service.settingsRevision(), afterOperator);

        service.storeSetting("online", "1");
        EXPECT_NE(service.settingsRevision(), afterOperator);
    }
    std::filesystem::remove_all(root);
}

TEST(Storage, CommitCountIsSharedByEveryMappingAndPrivateWhateverTheUmask)
{
    const auto root = NewFolder();
    ASSERT_FALSE(root.empty());
    const DataFolder folder{root};
    {
        const mode_t saved = ::umask(0);
        CommitCount writer(folder.commitCount(), folder.database());
        ::umask(saved);
        CommitCount reader(folder.commitCount(), folder.database());
        writer.add();
        writer.add();
        EXPECT_EQ(reader.value(), 2u);
        EXPECT_EQ(std::filesystem::status(folder.commitCount()).permissions(), std::filesystem::perms::owner_read
                                                                                    | std::filesystem::perms::owner_write);
    }
    std::filesystem::remove_all(root);
}
