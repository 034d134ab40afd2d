#include "service/Pages.h"

#include "service/Downloads.h"

#include <map>

namespace service {

namespace {

// A page of exactly 1048576 bytes is still served; one byte more is answered as not found.
constexpr std::uintmax_t LargestAdPage = 1024 * 1024;

// The title is escaped here for both places it appears, but body goes in as markup, so callers
// must escape any request text they put into it.
void ReplyPage(HttpReply &response, std::string_view title, const std::string &body)
{
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
                             + EscapeHtml(title) + "</title></head>\n<body>\n<h1>" + EscapeHtml(title)
                             + "</h1>\n" + body + "\n<p><a href=\"/\">Quorvel Games</a></p>\n</body></html>\n";
    response.setText(page, "text/html; charset=utf-8");
}

} // namespace

std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Going over the input rather than the result keeps the ampersand of an inserted entity from
    // being escaped again.
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void HandleHomePage(const HttpRequest &, HttpReply &response)
{
    ReplyPage(response, "Quorvel Games",
              "<p>Welcome to Quorvel Games. Start the Quorvel launcher to play, chat and install games.</p>\n"
              "<ul><li><a href=\"/index.php?id=register\">Create an account</a></li>\n"
              "<li><a href=\"/index.php?id=forgot-password\">Forgot your password?</a></li>\n"
              "<li><a href=\"/index.php?id=donate\">Donate</a></li></ul>");
}

void HandleIndexPage(const HttpRequest &request, HttpReply &response)
{
    const std::string id = request.param("id");
    if (id == "forgot-password") {
        ReplyPage(response, "Forgot your password?",
                  "<p>Ask the operator of this service to set a new password for your account.</p>");
    } else if (id == "register") {
        ReplyPage(response, "Create a Quorvel Games account",
                  "<p>Accounts are created by the operator of this service. Send your e-mail address "
                  "and the user name you would like.</p>");
    } else if (id == "invite-a-friend") {
        const std::string email = request.param("user_email");
        ReplyPage(response, "Invite a friend",
                  "<p>Tell your friends about Quorvel Games. Your invitation comes from <strong>"
                      + EscapeHtml(email) + "</strong>.</p>");
    } else if (id == "donate") {
        ReplyPage(response, "Donate", "<p>Thank you for thinking of us. This service does not take donations.</p>");
    } else {
        ReplyNotFoundPage(response);
    }
}

void HandleAdPage(const DataFolder &folder, const HttpRequest &request, HttpReply &response)
{
    const std::string number = request.matches.size() > 1 ? request.matches[1] : std::string();
    // Opened like a download: no link is followed, in the folder or out of it.
    auto page = OpenFolderFile(folder.ads(), "ad" + number + ".html");
    if (!page || page->slice->length > LargestAdPage)
        return ReplyNotFoundPage(response);
    response.contentType = "text/html; charset=utf-8";
    response.file = std::move(page->slice);
}

void ReplyNotFoundPage(HttpReply &response)
{
    ReplyPage(response, "Not found", "<p>There is no such page.</p>");
    response.status = 404;
}

} // namespace service
