// A game controller as a way through the window, over SDL2's game controller API: the D-pad and
// the left stick step the focus, A confirms, B goes back, the shoulder buttons turn pages and
// Start opens the chat line. It reads the controller only while one is connected and the
// application is active; with none connected it costs nothing but a watch on the device folder
// (no timer runs), and a controller plugged in there is found when the folder changes.
#pragma once

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

struct SdlLibrary;
struct _SDL_GameController;
union SDL_Event;

class GamepadInput : public QObject {
    Q_OBJECT
public:
    enum class Action { Next, Previous, Confirm, Back, PageBack, PageForward, OpenChat };
    Q_ENUM(Action)

    static constexpr int PollIntervalMs = 20;
    // A held direction steps again after the delay, then at the interval, as a held key does.
    static constexpr int DefaultRepeatDelayMs = 400;
    static constexpr int DefaultRepeatIntervalMs = 120;
    // How far the stick must lean (of 32767) to count as a direction.
    static constexpr int StickThreshold = 16000;
    static constexpr int RecheckDelayMs = 1000;

    explicit GamepadInput(QObject *parent = nullptr);
    ~GamepadInput() override;

    // SDL's controller support started (it can fail on a system without it: no controller then).
    // Starts SDL's controller subsystem the first time; false where it cannot start.
    bool available();
    bool isConnected() const { return m_controller != nullptr; }
    bool isPolling() const { return m_poll.isActive(); }

    // Opens a controller that came and lets go of one that went. Called when the device folder
    // changes; also for controllers that appear without a device node (SDL's virtual ones).
    void CheckDevices();
    void SetRepeatTimes(int delayMs, int intervalMs)
    {
        m_repeatDelayMs = delayMs;
        m_repeatIntervalMs = intervalMs;
    }

signals:
    void action(GamepadInput::Action action);
    void connectedChanged(bool connected);

private:
    void CheckDevicesIfAny();
    static bool JoystickNodePresent();
    void Poll();
    void Handle(const SDL_Event &event);
    void HoldDirection(int direction); // -1 previous, 0 none, 1 next
    void OpenFirstController();
    void CloseController();
    void UpdatePolling();

    bool m_available = false;
    bool m_started = false;
    const SdlLibrary *m_sdl = nullptr;
    _SDL_GameController *m_controller = nullptr;
    int m_instance = -1;
    QTimer m_poll;
    QTimer m_recheck; // one shot after the device folder changed
    QFileSystemWatcher m_deviceFolder;
    // The direction held by the D-pad and by the stick, and when it steps again.
    int m_padDirection = 0, m_stickDirection = 0, m_heldDirection = 0;
    QDeadlineTimer m_nextRepeat;
    int m_repeatDelayMs = DefaultRepeatDelayMs, m_repeatIntervalMs = DefaultRepeatIntervalMs;
};
