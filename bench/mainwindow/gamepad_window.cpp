// idle_cpu.sh's case with a controller connected: the launcher's window as the program shows it,
// with SDL's virtual controller attached in the process (one that the window reads while it is
// active), idle on the login screen. Says on standard error whether the controller is read.
#include "app/MainFrm.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"
#include "platform/TlsTrust.h"

#include <QApplication>
#include <QTimer>
#include <SDL.h>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TlsTrust::InstallProgramTrust();
    TMainForm form;
    TAbout about(form.DialogSide());
    TConfig config(form.DialogSide());
    TMessageForm message(form.DialogSide());
    form.AttachDialogs(&about, &config, &message);
    form.show();
    form.activateWindow();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        std::fprintf(stderr, "no virtual controller: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Joystick *joystick = SDL_JoystickOpen(index);
    while (!form.Gamepad) // made once the window has painted
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    form.Gamepad->CheckDevices();
    QTimer::singleShot(3000, &form, [&form] {
        std::fprintf(stderr, "controller connected %d, read %d\n", form.Gamepad->isConnected(),
                     form.Gamepad->isPolling());
    });
    const int result = app.exec();
    SDL_JoystickClose(joystick);
    return result;
}
