// The service's state as the status replies report it.
#pragma once

#include "catalog/GameId.h"

#include <QByteArray>

#include <QString>
#include <cstdint>

// What a status reply asks of the window, in this order: re-arm the automatic login, then
// (when forceLogOut) log the session out. The window then marks the keep-alive ready and
// applies DecideServerStatus.
struct StatusReplyEffects {
    bool rearmAutoLogIn = false;
    bool forceLogOut = false; // "LO|" while logged in
};

struct ServerStatus {
    QString ServerState;           // "ON", "OFF", "Error"; empty before the first reply
    QString LatestLauncherVersion; // newest launcher version, "Unknown" when unknown
    std::int32_t AdCount = 0;
    std::int16_t NewsCount = 0;
    // Each game's newest version as the service announced it, "Unknown" when unknown; empty
    // before the first reply.
    PerGame<QByteArray> ServerVersion;

    // Reads a status reply (as ReadReplyText gives it) by position: "ON!|" / "OFF|" at 1..4,
    // "LO|" at 5..7, AdCount at 8..11, NewsCount at 13..15, the version list from 17. A count
    // that is not a decimal number keeps its previous value. Updates ServerVersion.
    StatusReplyEffects readStatusReply(const QString &reply, const QString &launcherVersion,
                                       bool loggedIn);

    // No reply in time: the service counts as unreachable. ServerVersion keeps its values.
    void readTimeout();
};
