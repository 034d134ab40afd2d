#include "ServiceFixture.h"

#include <QFile>

#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

TEST_F(ServiceTest, WebPagesAreRealHtmlAndEscapeWhatTheyShow)
{
    for (const char *path : {"/", "/index.php?id=forgot-password", "/index.php?id=register", "/index.php?id=donate"}) {
        const auto page = service.get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_TRUE(page->body.starts_with("<!DOCTYPE html>")) << path;
    }
    const auto invite = service.get("/index.php?id=invite-a-friend&user_email=%3Cscript%3Ealert(1)%3C%2Fscript%3E%40x.org");
    ASSERT_TRUE(invite);
    EXPECT_NE(invite->body.find("&lt;script&gt;alert(1)&lt;/script&gt;@x.org"), std::string::npos) << invite->body;
    EXPECT_EQ(invite->body.find("<script>"), std::string::npos);
    EXPECT_EQ(service.get("/index.php?id=admin")->status, 404);
}

TEST_F(ServiceTest, AdvertisementPagesComeFromTheDataFolder)
{
    QFile ad(service.dataDir() + "/ads/ad2.html");
    ASSERT_TRUE(ad.open(QIODevice::WriteOnly));
    ad.write("<!DOCTYPE html><title>Ad two</title>");
    ad.close();
    const auto page = service.get("/ads/ad2.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!DOCTYPE html><title>Ad two</title>");
    EXPECT_EQ(service.get("/ads/ad7.html")->status, 404);
    EXPECT_EQ(service.get("/ads/ad..%2F..%2Fquorvel.db")->status, 404);
}

// Contained like the downloads: a link in ads/ is not followed, wherever it points.
TEST_F(ServiceTest, AdvertisementPagesFollowNoLinkOutOfTheirFolder)
{
    const std::filesystem::path data = service.dataDir().toStdString();
    std::ofstream(data / "secret.txt") << "the operator's secret";
    std::ofstream(data / "ads" / "ad2.html") << "<!DOCTYPE html><title>Ad two</title>";
    std::filesystem::create_symlink("../secret.txt", data / "ads" / "ad9.html");
    std::filesystem::create_symlink(data / "quorvel.db", data / "ads" / "ad10.html");
    std::filesystem::create_symlink("ad2.html", data / "ads" / "ad11.html"); // even one that stays inside
    std::filesystem::create_directory(data / "ads" / "ad12.html");
    for (const char *path : {"/ads/ad9.html", "/ads/ad10.html", "/ads/ad11.html", "/ads/ad12.html"}) {
        for (const bool head : {false, true}) {
            const auto reply = head ? service.client()->Head(path) : service.get(path);
            ASSERT_TRUE(reply) << path;
            EXPECT_EQ(reply->status, 404) << path << (head ? " (HEAD)" : "");
            EXPECT_EQ(reply->body.find("secret"), std::string::npos) << path;
            EXPECT_EQ(reply->body.find("SQLite format"), std::string::npos) << path;
        }
    }
    // The page itself, by its own name, is still served; HEAD gives its length alone.
    const auto page = service.get("/ads/ad2.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!DOCTYPE html><title>Ad two</title>");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const auto head = service.client()->Head("/ads/ad2.html");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "36");
}

TEST_F(ServiceTest, HostileRequestsAreAnsweredWithoutHarm)
{
    const auto client = service.client();
    // A body far over the cap, binary junk, junk without a form type, unknown fields.
    const std::string huge = "message=LogIn+Request.&email=alice%40example.com&password=" + std::string(200000, 'a');
    const auto tooBig = client->Post("/game/login.server.php", huge, "application/x-www-form-urlencoded");
    EXPECT_TRUE(!tooBig || !tooBig->body.starts_with("LogIn Granted!"));
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk.push_back(char(i * 131 + 7));
    for (const char *path : {"/game/login.server.php", "/game/check.server.php", "/game/chat.php"}) {
        const auto binary = client->Post(path, junk, "application/x-www-form-urlencoded");
        ASSERT_TRUE(binary) << path;
        EXPECT_FALSE(binary->body.starts_with("LogIn Granted!")) << path;
        EXPECT_FALSE(binary->body.starts_with("ON!|")) << path;
        EXPECT_TRUE(client->Post(path, junk, "application/octet-stream")) << path;
    }
    EXPECT_TRUE(service
                    .post("/game/login.server.php", {{"message", "LogIn Request."}, {"email", "bob@example.com"},
                                                     {"password", "bob-pw"}, {"admin", "1"}, {"email2", "x"}})
                    .starts_with("LogIn Granted! bob|"));
    // Wrong methods are refused.
    for (const char *path : {"/game/login.server.php", "/game/check.server.php", "/game/chat.php"}) {
        const auto get = client->Get(path);
        ASSERT_TRUE(get) << path;
        EXPECT_NE(get->status, 200) << path;
        const auto put = client->Put(path, "message=LogIn+Request.", "application/x-www-form-urlencoded");
        ASSERT_TRUE(put) << path;
        EXPECT_NE(put->status, 200) << path;
    }
    EXPECT_NE(client->Delete("/download/anything")->status, 200);

    // Plain-text junk on the TLS port, then a half-open connection.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(service.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_GT(::write(socket, junk.data(), junk.size()), 0);
    ::close(socket);

    // The service is still up and its data unharmed.
    EXPECT_TRUE(service.status("0", "", "").starts_with("ON!|OK|"));
    EXPECT_TRUE(service.login("alice@example.com", "alice-pw").starts_with("LogIn Granted! alice|"));
}
