// Finds whether a game runs by the exact title of its top-level window (X11, through xcb;
// also sees Wine and XWayland windows). Without an X11 display it falls back to the processes
// this launcher started (LaunchedGames).
#pragma once

#include "platform/LaunchedGames.h"

#include <QString>
#include <memory>
#include <set>

class XcbWindowSearch;

class GameWindowFinder {
public:
    // useX11: search X11 windows when a display can be opened (false for offscreen runs).
    explicit GameWindowFinder(bool useX11);
    ~GameWindowFinder();

    bool usesX11() const { return m_search != nullptr; }
    // True when a window titled exactly `title` exists (X11), or while the process started for
    // `row`, or any process of its session, is alive. An empty title never matches.
    bool isGameRunning(int row, const QString &title);
    // The window check of `row`: searched only when `worthSearching` (else not running); the
    // answer is kept for foundRunning.
    bool checkGameWindow(int row, const QString &title, bool worthSearching);
    // What the last check of `row` found; false before the first. A row not checked since
    // keeps its last answer.
    bool foundRunning(int row) const;

    LaunchedGames &launched() { return m_launched; }

private:
    std::unique_ptr<XcbWindowSearch> m_search;
    LaunchedGames m_launched;
    std::set<int> m_foundRunning;
};

// Whether the window search runs for a row at all. The service's own games (rows 0 and 1) run
// from wherever the service installed them: searched whenever a player is logged in. Any other
// game has no window to find unless its program is on disk or it was started from here; the
// search (a walk over the window tree) is then skipped, which keeps an idle launcher idle.
inline bool WorthSearchingGameWindow(int row, bool startedHere, bool programOnDisk, bool loggedIn)
{
    const bool serviceGame = row == 0 || row == 1;
    return (serviceGame && loggedIn) || startedHere || programOnDisk;
}

// A connection of its own to the X server, walking the window tree for a title.
class XcbWindowSearch {
public:
    // Connects to `display` (empty: $DISPLAY); check isConnected().
    explicit XcbWindowSearch(const QByteArray &display = {});
    ~XcbWindowSearch();
    bool isConnected() const { return m_connection != nullptr; }
    // Exact match of _NET_WM_NAME (UTF-8) or else WM_NAME over the window tree below the root:
    // a window manager re-parents clients into frames, so children are searched too.
    bool hasWindowTitled(const QString &title);

private:
    struct xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_netWmName = 0;
    unsigned m_utf8String = 0;
};
