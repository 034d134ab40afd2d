// The running-game search against a real X server: an Xvfb of the test's own.
#include "platform/ui/GameWindowFinder.h"
#include "support/PrivateXvfb.h"

#include <QtTest>
#include <cstring>
#include <xcb/xcb.h>

namespace {
// Creates a window with the given names below `parent` (0: the root window).
xcb_window_t MakeWindow(xcb_connection_t *c, xcb_window_t parent, const QByteArray &wmName,
                        const QByteArray &netWmName = {})
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent ? parent : screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // An empty name leaves the property unset, which is how the tests get an unnamed window.
    if (!wmName.isEmpty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::uint32_t(wmName.size()), wmName.constData());
    if (!netWmName.isEmpty()) {
        // The 0 lets the server create the atom if no client has used that name yet, as can happen
        // on a fresh server. The reply is allocated by xcb and has to be freed here.
        const auto atom = [c](const char *name) {
            auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = reply->atom;
            free(reply);
            return a;
        };
        // With format 8 the length counts bytes, not characters: the star takes three bytes in
        // UTF-8, so an 18-character title is 20 long.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            std::uint32_t(netWmName.size()), netWmName.constData());
    }
    xcb_map_window(c, window);
    // Requests wait in this connection's buffer until flushed; the search uses a connection of its
    // own and could otherwise look before the window exists.
    xcb_flush(c);
    return window;
}
} // namespace

class WindowSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void findsWindowsByExactTitle();
    void withoutX11FallsBackToStartedProcesses();
    void theLastCheckOfARowIsKept();

private:
    PrivateXvfb m_xvfb;
    QByteArray m_display;
};

void WindowSearchTest::initTestCase()
{
    // Qt Test runs this slot first, and a skip here skips the other tests too, including the one
    // that does not use X11.
    const QString problem = m_xvfb.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    m_display = m_xvfb.display();
}

void WindowSearchTest::findsWindowsByExactTitle()
{
    // xcb_connect returns an object even when it fails, so the error check is what proves the
    // connection. The windows belong to this client and vanish when it disconnects, so that has to
    // wait until the searches are done.
    xcb_connection_t *c = xcb_connect(m_display.constData(), nullptr);
    QVERIFY(!xcb_connection_has_error(c));
    MakeWindow(c, 0, "Starfall Drift");
    // A window manager's frame with the client inside, named only by _NET_WM_NAME in UTF-8.
    const xcb_window_t frame = MakeWindow(c, 0, QByteArray());
    // Being a child of the frame, this window is found only if the search goes below the root's
    // direct children.
    MakeWindow(c, frame, QByteArray(), QStringLiteral("Mirth and Mayhem \u2605").toUtf8());

    XcbWindowSearch search(m_display);
    QVERIFY(search.isConnected());
    QVERIFY(search.hasWindowTitled(QStringLiteral("Starfall Drift")));
    QVERIFY(search.hasWindowTitled(QStringLiteral("Mirth and Mayhem \u2605")));
    QVERIFY(!search.hasWindowTitled(QStringLiteral("Starfall")));        // a prefix is not the title
    QVERIFY(!search.hasWindowTitled(QStringLiteral("Starfall Drift 2"))); // nor a longer one
    QVERIFY(!search.hasWindowTitled(QStringLiteral("starfall drift")));   // case counts
    QVERIFY(!search.hasWindowTitled(QString()));                          // unnamed windows never match
    xcb_disconnect(c);
}

void WindowSearchTest::withoutX11FallsBackToStartedProcesses()
{
    GameWindowFinder finder(false);
    QVERIFY(!finder.usesX11());
    QVERIFY(!finder.isGameRunning(3, QStringLiteral("Ember Keep")));
    // The test's own process serves as a game that is certainly running. The same query fails
    // before this call and succeeds after it, so the record makes the difference.
    finder.launched().recordStarted(3, QCoreApplication::applicationPid());
    QVERIFY(finder.isGameRunning(3, QStringLiteral("Ember Keep")));
    QVERIFY(!finder.isGameRunning(4, QStringLiteral("Tidewater Tales")));
}

// The window check keeps its answer per row: a row not checked since keeps its last one, and
// a check that is not worth a search finds the game not running.
void WindowSearchTest::theLastCheckOfARowIsKept()
{
    GameWindowFinder finder(false);
    finder.launched().recordStarted(3, QCoreApplication::applicationPid());
    QVERIFY(!finder.foundRunning(3)); // never checked
    QVERIFY(finder.checkGameWindow(3, QStringLiteral("Ember Keep"), true));
    QVERIFY(finder.foundRunning(3));
    QVERIFY(!finder.checkGameWindow(4, QStringLiteral("Tidewater Tales"), true));
    QVERIFY(!finder.foundRunning(4));
    QVERIFY(finder.foundRunning(3)); // another row's check leaves it alone
    QVERIFY(!finder.checkGameWindow(3, QStringLiteral("Ember Keep"), false));
    QVERIFY(!finder.foundRunning(3));
    QVERIFY(!finder.checkGameWindow(3, QString(), true)); // an empty title never matches
}

QTEST_GUILESS_MAIN(WindowSearchTest)
#include "WindowSearchTest.moc"
