#pragma once
// SDL 2.26's Wayland driver reads the compositor's input seat (wl_seat) at
// start and dereferences it unchecked: a compositor without one (a headless
// one) makes SDL_Init crash. The compositor is asked first, with a connection
// of our own.
#include <SDL.h>

#include <string>

// Empty when the compositor named by WAYLAND_DISPLAY answers and offers a seat;
// else a one-line reason.
std::string WaylandSeatMissing();

// Whether the Wayland connection of `window` is broken (the compositor went
// away): SDL's driver reports that as a quit. False on another display.
bool WaylandConnectionLost(SDL_Window* window);
