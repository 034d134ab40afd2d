#include "app/EngineLoop.h"

#include "library/ui/GameDetailsView.h"
#include "platform/ui/WindowDrag.h"
#include "session/ServiceSession.h"
#include "session/ui/LoginBox.h"

#include <algorithm>

TEngineLoop::TEngineLoop(QObject *parent, TGameDetailsView &details, ServiceSession &session, TLoginBox &login,
                         TWindowDrag &drag)
    : QObject(parent)
    , m_details(details)
    , m_session(session)
    , m_login(login)
    , m_drag(drag)
{
    EngineTimer.setInterval(EngineFrameMs);
    EngineTimer.setTimerType(Qt::PreciseTimer);
    connect(&EngineTimer, &QTimer::timeout, this, &TEngineLoop::EngineTimerTimer);
}

void TEngineLoop::EngineTimerTimer()
{
    EngineTick();
}

void TEngineLoop::EngineTick()
{
    const std::uint32_t now = m_schedule.readClock();

    if (m_schedule.isDue(EngineSchedule::FrameStep, now)) {
        m_drag.FrameStep();
        m_details.FrameStep(m_schedule.elapsedSince(EngineSchedule::FrameStep, now));
        m_schedule.markRun(EngineSchedule::FrameStep, now);
    }

    if (m_schedule.isDue(EngineSchedule::KeepAlive, now)) {
        m_schedule.markRun(EngineSchedule::KeepAlive, now);
        m_session.sendKeepAlive(); // sends only when no keep-alive waits
    }

    if (m_schedule.isDue(EngineSchedule::GameWindowCheck, now)) {
        m_schedule.markRun(EngineSchedule::GameWindowCheck, now);
        CheckGameWindow();
    }

    if (m_schedule.isDue(EngineSchedule::ChatPollStep, now)) {
        m_schedule.markRun(EngineSchedule::ChatPollStep, now);
        ChatPollStep();
    }
    PaceEngineTimer(now);
}

bool TEngineLoop::EngineFramesWanted() const
{
    return m_drag.Dragging || m_details.WantsFrames();
}

// While nothing moves, the timer sleeps until the next slot is due instead of waking every
// 15 ms for frames that have nothing to do: an idle launcher stays idle.
void TEngineLoop::PaceEngineTimer(std::uint32_t now)
{
    int interval = EngineFrameMs;
    if (!EngineFramesWanted()) {
        const std::uint32_t wait = m_schedule.msUntilDue(
            {EngineSchedule::KeepAlive, EngineSchedule::GameWindowCheck, EngineSchedule::ChatPollStep}, now);
        interval = int(std::max<std::uint32_t>(EngineFrameMs, wait));
    }
    if (EngineTimer.interval() != interval)
        EngineTimer.setInterval(interval); // restarts a running timer; leaves a stopped one stopped
}

void TEngineLoop::WakeEngineTimer()
{
    if (EngineTimer.isActive() && EngineTimer.interval() != EngineFrameMs)
        EngineTimer.start(EngineFrameMs);
}

void TEngineLoop::CheckGameWindow()
{
    if (const std::optional<bool> chatAllowed = m_details.CheckGameWindow())
        ChatAllowed = *chatAllowed;
    m_details.RecordEndedSessions();
}

void TEngineLoop::ChatPollStep()
{
    if (m_session.automaticLogInDue(m_login.SavedLoginReady()))
        m_login.OKBtnClick();
    if (ChatAllowed)
        m_session.pollChat();
}
