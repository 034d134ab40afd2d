#include "platform/ui/SdlLibrary.h"

#include "platform/RuntimeLibrary.h"

#include <optional>

namespace {
using RuntimeLibrary::Resolve;

std::optional<SdlLibrary> LoadOnce()
{
    // The soname of SDL 2's ABI; a process that links SDL itself gets the same library back.
    void *library = RuntimeLibrary::Open("libSDL2-2.0.so.0");
    if (!library)
        return std::nullopt;
    SdlLibrary sdl{};
    const bool all = Resolve(library, "SDL_SetHint", sdl.SetHint) && Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem)
                  && Resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem)
                  && Resolve(library, "SDL_PumpEvents", sdl.PumpEvents)
                  && Resolve(library, "SDL_FlushEvents", sdl.FlushEvents)
                  && Resolve(library, "SDL_PollEvent", sdl.PollEvent)
                  && Resolve(library, "SDL_NumJoysticks", sdl.NumJoysticks)
                  && Resolve(library, "SDL_IsGameController", sdl.IsGameController)
                  && Resolve(library, "SDL_GameControllerOpen", sdl.GameControllerOpen)
                  && Resolve(library, "SDL_GameControllerClose", sdl.GameControllerClose)
                  && Resolve(library, "SDL_GameControllerGetAttached", sdl.GameControllerGetAttached)
                  && Resolve(library, "SDL_GameControllerGetAxis", sdl.GameControllerGetAxis)
                  && Resolve(library, "SDL_GameControllerGetJoystick", sdl.GameControllerGetJoystick)
                  && Resolve(library, "SDL_JoystickInstanceID", sdl.JoystickInstanceID);
    if (!all) {
        dlclose(library);
        return std::nullopt;
    }
    return sdl; // the library stays loaded for the rest of the process
}
} // namespace

const SdlLibrary *SdlLibrary::Load()
{
    static const std::optional<SdlLibrary> loaded = LoadOnce();
    return loaded ? &*loaded : nullptr;
}
