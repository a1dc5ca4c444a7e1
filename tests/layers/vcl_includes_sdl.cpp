// Must not build: the class library reaches SDL only through its backend interface.
#include "platform/sdl/SdlWindow.h"
