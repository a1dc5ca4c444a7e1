// The program's display on Linux: SDL.
#include "platform/sdl/SdlBackend.h"

std::unique_ptr<TBackend> CreateDisplayBackend(std::string& error) { return CreateSdlBackend(error); }
