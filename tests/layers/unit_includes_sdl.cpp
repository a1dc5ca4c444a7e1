// Must not build: the program's units never include SDL.
#include <SDL.h>
