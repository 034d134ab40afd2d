// The main loop: every 15 ms the engine timer asks the schedule which slots are due.
#include "app/MainFrm.h"

#include "library/ui/GameDetailsView.h"
#include "platform/ui/WindowMove.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

void TMainForm::EngineTimerTimer()
{
    EngineTick();
}

void TMainForm::StatusPanelMouseDown(QPoint pressPoint, QPoint pointer, Qt::MouseButton button)
{
    // The window manager (or the Wayland compositor) moves the window when it can; the
    // launcher's own drag by the engine tick is the fallback where the platform refuses. Both
    // keep the window where the press grabbed it.
    const int buttonNumber = button == Qt::MiddleButton ? 2 : button == Qt::RightButton ? 3 : 1;
    if (QWindow *handle = windowHandle(); handle && StartSystemMoveFrom(handle, pressPoint, pointer, buttonNumber))
        return;
    CursorPos = pointer;
    DragOffsetX = pressPoint.x() - x();
    DragOffsetY = pressPoint.y() - y();
    Dragging = true;
    WakeEngineTimer();
}

void TMainForm::EngineTick()
{
    const std::uint32_t now = m_schedule.readClock();

    if (m_schedule.isDue(EngineSchedule::FrameStep, now)) {
        if (Dragging) {
            // Only the left button keeps a drag going; the window still moves once.
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
                Dragging = false;
            CursorPos = QCursor::pos();
            move(CursorPos.x() - DragOffsetX, CursorPos.y() - DragOffsetY);
        }
        Details->FrameStep(m_schedule.elapsedSince(EngineSchedule::FrameStep, now));
        m_schedule.markRun(EngineSchedule::FrameStep, now);
    }

    if (m_schedule.isDue(EngineSchedule::KeepAlive, now)) {
        m_schedule.markRun(EngineSchedule::KeepAlive, now);
        Session.sendKeepAlive(); // sends only when no keep-alive waits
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

bool TMainForm::EngineFramesWanted() const
{
    return Dragging || Details->WantsFrames();
}

// While nothing moves, the timer sleeps until the next slot is due instead of waking every
// 15 ms for frames that have nothing to do: an idle launcher stays idle.
void TMainForm::PaceEngineTimer(std::uint32_t now)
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

void TMainForm::WakeEngineTimer()
{
    if (EngineTimer.isActive() && EngineTimer.interval() != EngineFrameMs)
        EngineTimer.start(EngineFrameMs);
}

void TMainForm::CheckGameWindow()
{
    if (const std::optional<bool> chatAllowed = Details->CheckGameWindow())
        ChatAllowed = *chatAllowed;
    Details->RecordEndedSessions();
}

void TMainForm::ChatPollStep()
{
    if (Session.automaticLogInDue(Login->SavedLoginReady()))
        Login->OKBtnClick();
    if (ChatAllowed)
        Session.pollChat();
}
