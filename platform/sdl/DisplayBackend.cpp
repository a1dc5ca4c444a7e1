// The program's display on Linux: SDL.
#include "platform/sdl/SdlBackend.h"

#include <cstdlib>

#include "platform/sdl/SessionEnd.h"

std::unique_ptr<TBackend> CreateDisplayBackend(std::string& error) { return CreateSdlBackend(error); }

// getenv returns null for an unset variable, so DisplayNamed can receive null for either argument.
std::string DisplayAskedFor() { return DisplayNamed(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")); }
