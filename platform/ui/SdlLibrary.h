// SDL2, loaded when a game controller is first looked for: linking it would load it and the
// two dozen libraries it needs (sound, Wayland, DRM ...) at every start, before the first paint,
// for the few players with a controller. Only SDL's headers are used at build time.
#pragma once

#include <SDL.h>

struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_FlushEvents) FlushEvents;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    decltype(&SDL_GameControllerGetAttached) GameControllerGetAttached;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis;
    decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&SDL_JoystickInstanceID) JoystickInstanceID;

    // The library's functions, loaded once; nothing where SDL2 is not installed or lacks one.
    static const SdlLibrary *Load();
};
