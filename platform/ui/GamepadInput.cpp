#include "platform/ui/GamepadInput.h"

#include "platform/ui/SdlLibrary.h"

#include <QApplication>
#include <QDir>
#include <QWindow>
#include <cstdlib>

namespace {
// Where the kernel makes a node for each input device as it is plugged in.
const char *const DeviceFolder = "/dev/input";

int StickDirection(int x, int y)
{
    if (std::abs(y) >= std::abs(x) && std::abs(y) > GamepadInput::StickThreshold)
        return y > 0 ? 1 : -1; // down steps on, up steps back
    if (std::abs(x) > GamepadInput::StickThreshold)
        return x > 0 ? 1 : -1;
    return 0;
}
} // namespace

GamepadInput::GamepadInput(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(PollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &GamepadInput::Poll);
    if (QDir(QString::fromLatin1(DeviceFolder)).exists())
        m_deviceFolder.addPath(QString::fromLatin1(DeviceFolder));
    // The node appears before udev has finished with the device (its permissions, its
    // properties that SDL reads): look at once, and once more a moment later.
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(RecheckDelayMs);
    connect(&m_recheck, &QTimer::timeout, this, &GamepadInput::CheckDevicesIfAny);
    connect(&m_deviceFolder, &QFileSystemWatcher::directoryChanged, this, [this] {
        CheckDevicesIfAny();
        m_recheck.start();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &GamepadInput::UpdatePolling);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &GamepadInput::UpdatePolling);
    CheckDevicesIfAny();
}

GamepadInput::~GamepadInput()
{
    if (!m_available)
        return;
    CloseController();
    m_sdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::available()
{
    if (!m_started) {
        m_started = true;
        m_sdl = SdlLibrary::Load();
        if (!m_sdl)
            return false;
        // SDL leaves the program's signals alone and reads controllers without a window of its own.
        m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_sdl->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_available = m_sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    return m_available;
}

// SDL's controller subsystem (its libraries, its device scan) starts only once something like a
// controller is plugged in: a joystick node, or udev's name for one. A launcher without one pays
// nothing for it.
void GamepadInput::CheckDevicesIfAny()
{
    if (m_started || JoystickNodePresent())
        CheckDevices();
}

bool GamepadInput::JoystickNodePresent()
{
    if (!QDir(QString::fromLatin1(DeviceFolder)).entryList({QStringLiteral("js*")}, QDir::System).isEmpty())
        return true;
    const QDir byId(QString::fromLatin1(DeviceFolder) + QStringLiteral("/by-id"));
    return !byId.entryList({QStringLiteral("*joystick*")}, QDir::System | QDir::Files).isEmpty();
}

void GamepadInput::CheckDevices()
{
    if (!available())
        return;
    // SDL finds devices that came and went as it pumps its events; what it read while the
    // application was in the background is not acted on.
    m_sdl->PumpEvents();
    if (m_controller && !m_sdl->GameControllerGetAttached(m_controller))
        CloseController();
    if (!m_controller)
        OpenFirstController();
    m_sdl->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    UpdatePolling();
}

void GamepadInput::OpenFirstController()
{
    for (int i = 0; i < m_sdl->NumJoysticks(); ++i) {
        if (!m_sdl->IsGameController(i))
            continue;
        m_controller = m_sdl->GameControllerOpen(i);
        if (!m_controller)
            continue;
        m_instance = m_sdl->JoystickInstanceID(m_sdl->GameControllerGetJoystick(m_controller));
        emit connectedChanged(true);
        return;
    }
}

void GamepadInput::CloseController()
{
    if (!m_controller)
        return;
    m_sdl->GameControllerClose(m_controller);
    m_controller = nullptr;
    m_instance = -1;
    m_padDirection = m_stickDirection = m_heldDirection = 0;
    emit connectedChanged(false);
}

void GamepadInput::UpdatePolling()
{
    // Active: one of the launcher's windows (the main window or a dialog) has the keyboard.
    const bool wanted = m_controller && QGuiApplication::applicationState() == Qt::ApplicationActive
                     && QApplication::activeWindow();
    if (wanted == m_poll.isActive())
        return;
    if (wanted) {
        // Presses made while the window was in the background are not acted on.
        m_sdl->PumpEvents();
        m_sdl->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_poll.start();
    } else {
        m_poll.stop();
        m_padDirection = m_stickDirection = m_heldDirection = 0;
    }
}

void GamepadInput::Poll()
{
    SDL_Event event;
    bool devicesChanged = false;
    while (m_sdl->PollEvent(&event)) {
        if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED)
            devicesChanged = true;
        else
            Handle(event);
    }
    if (devicesChanged) {
        CheckDevices();
        return;
    }
    if (m_heldDirection != 0 && m_nextRepeat.hasExpired()) {
        m_nextRepeat.setRemainingTime(m_repeatIntervalMs);
        emit action(m_heldDirection > 0 ? Action::Next : Action::Previous);
    }
}

void GamepadInput::Handle(const SDL_Event &event)
{
    if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
        if (event.cbutton.which != m_instance)
            return;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            m_padDirection = down ? 1 : (m_padDirection == 1 ? 0 : m_padDirection);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            m_padDirection = down ? -1 : (m_padDirection == -1 ? 0 : m_padDirection);
            break;
        default:
            if (!down)
                return;
            switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_A: emit action(Action::Confirm); break;
            case SDL_CONTROLLER_BUTTON_B: emit action(Action::Back); break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: emit action(Action::PageBack); break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: emit action(Action::PageForward); break;
            case SDL_CONTROLLER_BUTTON_START: emit action(Action::OpenChat); break;
            default: break;
            }
            return;
        }
    } else if (event.type == SDL_CONTROLLERAXISMOTION) {
        if (event.caxis.which != m_instance
            || (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY))
            return;
        m_stickDirection = StickDirection(m_sdl->GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTX),
                                          m_sdl->GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTY));
    } else {
        return;
    }
    HoldDirection(m_padDirection != 0 ? m_padDirection : m_stickDirection);
}

void GamepadInput::HoldDirection(int direction)
{
    if (direction == m_heldDirection)
        return;
    m_heldDirection = direction;
    if (direction == 0)
        return;
    m_nextRepeat.setRemainingTime(m_repeatDelayMs);
    emit action(direction > 0 ? Action::Next : Action::Previous);
}
