#include "platform/ui/GameWindowFinder.h"

#include "platform/ui/XcbAtom.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {
// Root, top-level windows, frames' clients and one level more for nested decorations.
constexpr int MaxDepth = 4;

// Compares raw bytes, so the caller passes the title in the property's own encoding. An absent
// property has type NONE; a value that was cut off, or a non-empty one of another type than
// requested, leaves bytes_after above 0. None of these match.
bool ReplyEquals(xcb_get_property_reply_t *reply, const QByteArray &wanted)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8 || reply->bytes_after != 0)
        return false;
    const int length = xcb_get_property_value_length(reply);
    return length == wanted.size()
        && std::memcmp(xcb_get_property_value(reply), wanted.constData(), std::size_t(length)) == 0;
}
} // namespace

XcbWindowSearch::XcbWindowSearch(const QByteArray &display)
{
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected to be freed.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display text may name a screen: ":0.1" gives 1, so one step leads to the second root. A
    // number past the last screen leaves it.rem at 0.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = it.data->root;
    m_netWmName = InternAtom(c, "_NET_WM_NAME");
    m_utf8String = InternAtom(c, "UTF8_STRING");
}

XcbWindowSearch::~XcbWindowSearch()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Names are requested in units of four bytes. A title of 10 UTF-8 bytes asks for 10 / 4 + 2 = 4
// units, or 16 bytes: a 12-byte name then fails on its length, a 40-byte one on bytes_after.
bool XcbWindowSearch::hasWindowTitled(const QString &title)
{
    if (!m_connection || title.isEmpty() || xcb_connection_has_error(m_connection))
        return false;
    const QByteArray utf8 = title.toUtf8();
    // WM_NAME in its classic Latin-1 form; a title beyond Latin-1 can only match as UTF-8.
    const bool latin1Title = std::all_of(title.cbegin(), title.cend(), [](QChar ch) { return ch.unicode() < 256; });
    const QByteArray latin1 = title.toLatin1();
    // Read one unit more than the title needs, so a longer name shows as bytes_after > 0.
    const std::uint32_t longLength = std::uint32_t(utf8.size() / 4 + 2);

    std::vector<xcb_window_t> level{m_root};
    bool found = false;
    // Starting from the root, the four passes read the names of windows one to four levels below
    // it; the root's own name is not read.
    for (int depth = 0; depth < MaxDepth && !level.empty() && !found; ++depth) {
        // One round trip per level: send every request, then collect the replies.
        std::vector<xcb_query_tree_cookie_t> treeCookies;
        treeCookies.reserve(level.size());
        for (xcb_window_t w : level)
            treeCookies.push_back(xcb_query_tree(m_connection, w));
        std::vector<xcb_window_t> children;
        for (const auto &cookie : treeCookies) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, cookie, nullptr);
            if (!tree)
                continue; // the window went away meanwhile
            const xcb_window_t *kids = xcb_query_tree_children(tree);
            children.insert(children.end(), kids, kids + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> nameCookies;
        nameCookies.reserve(children.size());
        for (xcb_window_t w : children)
            nameCookies.emplace_back(
                xcb_get_property(m_connection, 0, w, m_netWmName, m_utf8String, 0, longLength),
                xcb_get_property(m_connection, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, longLength));
        // The loop goes on after a match because the replies already requested still have to be
        // collected and freed.
        for (const auto &[netCookie, wmCookie] : nameCookies) {
            xcb_get_property_reply_t *net = xcb_get_property_reply(m_connection, netCookie, nullptr);
            xcb_get_property_reply_t *wm = xcb_get_property_reply(m_connection, wmCookie, nullptr);
            // A window that has _NET_WM_NAME is judged by it alone, even if its WM_NAME would
            // match.
            const bool hasNetName = net && net->type != XCB_ATOM_NONE;
            if (!found) {
                if (hasNetName)
                    found = ReplyEquals(net, utf8);
                else if (wm && wm->type == m_utf8String)
                    found = ReplyEquals(wm, utf8);
                else if (latin1Title)
                    found = ReplyEquals(wm, latin1);
            }
            std::free(net);
            std::free(wm);
        }
        level = std::move(children);
    }
    return found;
}

GameWindowFinder::GameWindowFinder(bool useX11)
{
    if (useX11) {
        auto search = std::make_unique<XcbWindowSearch>();
        if (search->isConnected())
            m_search = std::move(search);
    }
}

GameWindowFinder::~GameWindowFinder() = default;

bool GameWindowFinder::isGameRunning(int row, const QString &title)
{
    if (title.isEmpty())
        return false;
    // A game this launcher started runs while any process of its session lives, whether or
    // not its window is up yet (or still).
    if (m_launched.isRunning(row))
        return true;
    return m_search && m_search->hasWindowTitled(title);
}

bool GameWindowFinder::checkGameWindow(int row, const QString &title, bool worthSearching)
{
    const bool running = worthSearching && isGameRunning(row, title);
    if (running)
        m_foundRunning.insert(row);
    else
        m_foundRunning.erase(row);
    return running;
}

bool GameWindowFinder::foundRunning(int row) const
{
    return m_foundRunning.contains(row);
}
