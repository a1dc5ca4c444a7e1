#pragma once
// The X11 requests SDL does not make for us: window-manager hints, a pointer
// grab on the root window, the EWMH interactive move, and the pointer events
// such a grab brings. Each is a no-op returning false on another display.
// Xlib's headers stay inside the implementation: their macros (None, Expose)
// would clash with our names.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/DisplayScale.h"
#include "platform/vcl/Backend.h"

// Asks the window manager for no decorations (Motif hints), before the window is mapped.
void SetNoDecorations(SDL_Window* window);

// Names the window `window` belongs to (WM_TRANSIENT_FOR), before it is mapped.
void SetTransientFor(SDL_Window* window, SDL_Window* owner);

// Makes a window, before it is mapped, a modal dialog of `owner` (none: of
// the program): transient for it, of the dialog type, in the modal state and,
// with an owner, out of the task bar. A window manager then keeps it above its
// owner and gives it the focus when the owner is activated or clicked.
void SetModalDialog(SDL_Window* window, SDL_Window* owner);

// Grabs the pointer on the root window with owner events: over our own windows
// events go to those windows; anywhere else they come on the root window (see
// RootPointerEvent). False when the display is not X11 or the grab failed.
bool GrabRootPointer(SDL_Window* window);
void UngrabPointer(SDL_Window* window);

// The pointer on the screen and the left button as the server has them now
// (SDL's global state is a cache that lags behind the events it has read).
// Falls back to SDL's global state on another display.
bool QueryPointer(SDL_Window* window, int& x, int& y);

// Starts the window manager's interactive move (_NET_WM_MOVERESIZE) from the
// screen point of the press, after releasing every grab: the window
// manager moves the window by the pointer's way from there, so motion that
// came before it took over counts too. False when no window manager offers it.
bool AskWindowManagerToMove(SDL_Window* window, int pressX, int pressY);

// The text of the X resource database of the display SDL uses (the
// RESOURCE_MANAGER property that `xrdb` sets); empty when there is none.
std::string DisplayResources();

// The RandR monitors of that display's screen, with the primary flag: also
// those `xrandr --setmonitor` makes, which split one output and which SDL
// does not list. None without RandR 1.5.
std::vector<MonitorFacts> DisplayMonitors();

// A press, release or move that a root-window grab brought from outside our
// windows, as a mouse event at screen coordinates. False for any other message.
bool RootPointerEvent(const SDL_SysWMmsg& message, TNativeEvent& event);

// A press or release of button 1 to 3 on `window` itself, with the point
// in the window that the server gave it. False for any other message.
bool X11ButtonEvent(const SDL_SysWMmsg& message, SDL_Window* window, int& button, bool& pressed, int& x, int& y);

// Sleeps until the X connection of `window` has something to read or
// `timeoutMs` passes (-1: no limit), as SDL's own wait does, but without the
// event pumps around it: 1 when there is something to pump (or a signal came),
// 0 when the time passed, -1 when the display is not X11.
int WaitForDisplay(SDL_Window* window, int timeoutMs);

// Has Xlib call `lost` when the connection to the X server is lost (its I/O
// error handler), in place of its own exit; null gives Xlib its default back.
// `lost` must not return and may make no X call.
void OnConnectionLost(void (*lost)());
