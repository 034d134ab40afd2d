/*
 * Fetches a file from the service's download folder over HTTP, whole and in slices, and tries
 * names that must not be served. The fixture writes one 300,000-byte file and keeps the same bytes
 * in memory, so each reply can be compared with what was stored. The refusal test adds a symbolic
 * link and a subfolder of its own before asking.
 */
#include "ServiceFixture.h"

#include <QFile>

#include <filesystem>

namespace {

// The base SetUp has to run first, because the file goes into the data folder of the service it
// prepares.
class DownloadTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Neighbouring bytes always differ, so a slice that starts one byte off cannot match: i =
        // 1 gives 7919 >> 3 = 989, stored as 221, and i = 2 gives 1979, stored as 187. The largest
        // product, about 2.38 billion, fits 32 unsigned bits but not signed ones.
        for (unsigned i = 0; i < 300000; ++i)
            content.push_back(char((i * 7919u) >> 3));
        QFile file(service.dataDir() + "/download/Game.zip");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The local QFile flushes and closes when SetUp returns, before a test body sends its
        // first request.
        file.write(content.data(), qint64(content.size()));
    }
    std::string content;
};

} // namespace

TEST_F(DownloadTest, HeadGivesTheLengthAndGetTheBytes)
{
    const auto head = service.client()->Head("/download/Game.zip");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "300000");
    EXPECT_TRUE(head->body.empty());

    const auto get = service.get("/download/Game.zip");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_TRUE(get->body == content);
}

TEST_F(DownloadTest, RangeRequestsGetPartialContent)
{
    struct Case {
        const char *range;
        std::size_t from, length;
    };
    for (const Case &c : {Case{"bytes=10-19", 10, 10}, Case{"bytes=299990-", 299990, 10}, Case{"bytes=-5", 299995, 5}}) {
        const auto reply = service.get("/download/Game.zip", {{"Range", c.range}});
        ASSERT_TRUE(reply) << c.range;
        EXPECT_EQ(reply->status, 206) << c.range;
        EXPECT_EQ(reply->body, content.substr(c.from, c.length)) << c.range;
        // Content-Range names the last byte, not the one after it: from 10 with length 10 gives
        // "bytes 10-19/300000".
        EXPECT_EQ(reply->get_header_value("Content-Range"),
                  "bytes " + std::to_string(c.from) + "-" + std::to_string(c.from + c.length - 1) + "/300000");
    }
}

TEST_F(DownloadTest, NamesOutsideTheFolderAreRefused)
{
    const std::filesystem::path downloads = service.dataDir().toStdString() + "/download";
    // A link target is resolved from the link's own folder, so this one reaches the real database
    // under a harmless-looking name.
    std::filesystem::create_symlink("../quorvel.db", downloads / "link.zip");
    std::filesystem::create_directory(downloads / "sub");
    // Covers parent steps written plainly, percent-encoded or with a backslash, an encoded NUL, a
    // folder, an empty name and an absent file. Even sub/../Game.zip, which leads back to a file
    // that exists, must get 404.
    for (const char *path : {"/download/../quorvel.db", "/download/..%2Fquorvel.db", "/download/%2e%2e%2fquorvel.db",
                             "/download/..%5Cquorvel.db", "/download/link.zip", "/download/sub",
                             "/download/sub/../Game.zip", "/download/.%2e/quorvel.db", "/download/Game.zip%00.txt",
                             "/download/", "/download/missing.zip"}) {
        const auto reply = service.get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        // A SQLite database begins with this text, so finding it would mean the database's
        // contents were sent despite the status.
        EXPECT_EQ(reply->body.find("SQLite format"), std::string::npos) << path;
    }
}
