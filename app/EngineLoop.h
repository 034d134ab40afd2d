// The engine tick: every 15 ms the engine timer asks the schedule which of its slots are due
// and runs their steps (the window's own drag and the download bar's frame, the keep-alive,
// the look for the game's window, the chat's poll and the automatic login). While nothing
// moves, the timer sleeps until the next slot is due.
#pragma once

#include "window/EngineTick.h"

#include <QObject>
#include <QTimer>
#include <cstdint>

class ServiceSession;
class TGameDetailsView;
class TLoginBox;
class TWindowDrag;

class TEngineLoop : public QObject {
    Q_OBJECT
public:
    TEngineLoop(QObject *parent, TGameDetailsView &details, ServiceSession &session, TLoginBox &login,
                TWindowDrag &drag);

    void EngineTimerTimer();
    void EngineTick();
    // Back to 15 ms ticks at once when something starts to move (a drag, the download bar).
    void WakeEngineTimer();
    EngineSchedule &Schedule() { return m_schedule; }

    static constexpr int EngineFrameMs = 15;
    QTimer EngineTimer;
    // The chat runs unless one of the service's own games is running.
    bool ChatAllowed = true;

private:
    bool EngineFramesWanted() const;
    void PaceEngineTimer(std::uint32_t now);
    void CheckGameWindow();
    void ChatPollStep();

    TGameDetailsView &m_details;
    ServiceSession &m_session;
    TLoginBox &m_login;
    TWindowDrag &m_drag;
    EngineSchedule m_schedule;
};
