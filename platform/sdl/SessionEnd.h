#pragma once
// A session that ends without a close: the terminal or the session hangs up
// (SIGHUP), or the connection to the display is lost (the X server ends, a
// logout). A hang-up takes the road SIGTERM takes; a lost display writes what
// the close would have written and ends the process.
#include <functional>
#include <string>

// The display asked for as DisplayAskedFor names it, from the values of
// DISPLAY and WAYLAND_DISPLAY (null: not set): X11 where DISPLAY names one,
// else Wayland, as the backend chooses.
std::string DisplayNamed(const char* x11, const char* wayland);

// While SIGTERM has a handler of its own (SDL's, which asks the loop to quit),
// SIGHUP raises SIGTERM. A hang-up that is ignored (nohup) or already handled
// stays so. True when the forwarding was installed; StopForwardingHangup
// gives SIGHUP back its default.
bool ForwardHangupToTerminate();
void StopForwardingHangup();

// What the program writes when the display is lost (TBackend::SetDisplayLost);
// an empty function: nothing.
void SetDisplayLostSave(std::function<void()> save);
// Runs that save (once, however often the loss is reported), writes one line
// naming `display` on standard error and ends the process with status 1. It
// makes no call to the display, so it may run inside Xlib's error handler.
[[noreturn]] void EndOnDisplayLost(const char* display);
