#pragma once
// The display backend on SDL2: real windows on X11, input, the clock and sound.
#include <memory>
#include <string>

#include "platform/vcl/Backend.h"

// Opens the display; null with a one-line reason when there is none.
std::unique_ptr<TBackend> CreateSdlBackend(std::string& error);
