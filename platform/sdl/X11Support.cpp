/*
 * Talks to the X server directly, through the connection SDL opened for a window, or through a
 * short-lived one where resources and monitors are read. X11Of is the gate for calls that start
 * from a window: it yields the display and window id, or fails on another video driver, and the
 * caller gives up or falls back. Property changes, grabs and the move request end with a flush or
 * a sync, since Xlib would otherwise hold them in its buffer. The connection-lost callback and the
 * noted request error are globals, because Xlib's handlers take no user data.
 */
#include "platform/sdl/X11Support.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

bool X11Of(SDL_Window* w, X11Window& out)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    out.display = info.info.x11.display;
    out.window = info.info.x11.window;
    return true;
}

bool RootSupports(Display* display, Atom wanted)
{
    // With only-if-exists set, a name that no client has interned yet gives None, and None ends
    // the search as unsupported.
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    if (supported == None || wanted == None)
        return false;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success && data) {
        // Xlib hands format 32 items over as C longs, 8 bytes each on 64-bit Linux, so the data is
        // read as Atom and not as a 32-bit integer.
        auto* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == wanted;
        XFree(data);
    }
    return found;
}

void (*g_ConnectionLost)() = nullptr;

int ConnectionLost(Display*)
{
    // Xlib exits the process once an I/O error handler returns, so the callback is the last chance
    // to act.
    if (g_ConnectionLost)
        g_ConnectionLost();
    return 0;
}

} // namespace

void OnConnectionLost(void (*lost)())
{
    g_ConnectionLost = lost;
    XSetIOErrorHandler(lost ? ConnectionLost : nullptr);
}

void SetNoDecorations(SDL_Window* window)
{
    X11Window x;
    if (!X11Of(window, x))
        return;
    // Motif hints: flags 2 (decorations given), decorations 0.
    Atom hints = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    // Format 32 means an array of long to Xlib whatever the width of long; a 32-bit integer array
    // would be read past its end on 64-bit Linux.
    long value[5] = {2, 0, 0, 0, 0};
    XChangeProperty(x.display, x.window, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(value),
                    5);
    XFlush(x.display);
}

void SetTransientFor(SDL_Window* window, SDL_Window* owner)
{
    X11Window x, o;
    if (!owner || !X11Of(window, x) || !X11Of(owner, o))
        return;
    XSetTransientForHint(x.display, x.window, o.window);
    XFlush(x.display);
}

void SetModalDialog(SDL_Window* window, SDL_Window* owner)
{
    X11Window x;
    if (!X11Of(window, x))
        return;
    SetTransientFor(window, owner);
    Atom type = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(x.display, x.window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog),
                    1);
    // The state SDL set (above, say) stays; the box's states join it.
    Atom state = XInternAtom(x.display, "_NET_WM_STATE", False);
    // PropModeReplace below overwrites the whole list, so the present states are read first. When
    // the property is absent the read gives no items and the list starts empty.
    std::vector<Atom> states;
    Atom actual;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, state, 0, 64, False, XA_ATOM, &actual, &format, &count, &after,
                           &data) == Success && data) {
        auto* atoms = reinterpret_cast<Atom*>(data);
        states.assign(atoms, atoms + count);
        XFree(data);
    }
    std::vector<Atom> wanted{XInternAtom(x.display, "_NET_WM_STATE_MODAL", False)};
    if (owner)
        wanted.push_back(XInternAtom(x.display, "_NET_WM_STATE_SKIP_TASKBAR", False));
    // A state already there is not added twice: {above} with an owner becomes {above, modal, skip
    // taskbar}, and {modal} without an owner stays as it is.
    for (Atom a : wanted)
        if (std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    XChangeProperty(x.display, x.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    XFlush(x.display);
}

bool GrabRootPointer(SDL_Window* window)
{
    X11Window x;
    if (!X11Of(window, x))
        return false;
    // Waits until the server has handled the requests sent so far before the grab is asked for;
    // False keeps the events already queued.
    XSync(x.display, False);
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const bool ok = XGrabPointer(x.display, DefaultRootWindow(x.display), True, mask, GrabModeAsync, GrabModeAsync,
                                 None, None, CurrentTime) == GrabSuccess;
    XFlush(x.display);
    return ok;
}

void UngrabPointer(SDL_Window* window)
{
    X11Window x;
    if (!X11Of(window, x))
        return;
    XUngrabPointer(x.display, CurrentTime);
    XFlush(x.display);
}

bool QueryPointer(SDL_Window* window, int& x, int& y)
{
    X11Window xw;
    if (!X11Of(window, xw))
        return (SDL_GetGlobalMouseState(&x, &y) & SDL_BUTTON_LMASK) != 0;
    ::Window root, child;
    int wx, wy;
    unsigned mask = 0;
    if (!XQueryPointer(xw.display, DefaultRootWindow(xw.display), &root, &child, &x, &y, &wx, &wy, &mask))
        return false;
    return (mask & Button1Mask) != 0;
}

namespace {

// Whether an X request failed while TrapXErrors was in place: a window that
// went away between the press and the move (a box closed by the same batch
// of input) answers BadWindow, which Xlib's default handler would turn into
// the end of the program.
bool g_XRequestFailed = false;

int NoteXError(Display*, XErrorEvent*)
{
    // Xlib ignores the return value and goes on, so the flag is the only trace of the error.
    g_XRequestFailed = true;
    return 0;
}

// Runs the requests of `send` with their errors noted, not fatal; false when
// one of them failed.
template <class Send>
bool TrapXErrors(Display* display, Send send)
{
    // Errors of earlier requests still reach the previous handler, since this sync brings them in
    // before the switch. The second sync waits for the errors of `send` itself; without it they
    // could arrive after the old handler is back.
    XSync(display, False);
    g_XRequestFailed = false;
    auto previous = XSetErrorHandler(NoteXError);
    send();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !g_XRequestFailed;
}

} // namespace

bool AskWindowManagerToMove(SDL_Window* w, int pressX, int pressY)
{
    X11Window x;
    if (!X11Of(w, x))
        return false;
    Display* display = x.display;
    ::Window root = DefaultRootWindow(display);
    Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", True);
    if (!RootSupports(display, moveResize))
        return false;
    int px = 0, py = 0;
    SDL_GetGlobalMouseState(&px, &py);
    // The window manager cannot grab the pointer for its move while this client still holds it
    // from the press.
    XUngrabPointer(display, CurrentTime);
    // The window manager takes the pointer now and the real release goes
    // to it; without a release of its own SDL would keep the button down
    // and drop the next press.
    XEvent up;
    std::memset(&up, 0, sizeof up);
    up.xbutton.type = ButtonRelease;
    up.xbutton.display = display;
    up.xbutton.window = x.window;
    up.xbutton.root = root;
    up.xbutton.time = CurrentTime;
    up.xbutton.button = Button1;
    up.xbutton.state = Button1Mask;
    up.xbutton.same_screen = True;
    up.xbutton.x_root = px;
    up.xbutton.y_root = py;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w, &wx, &wy);
    // The release also needs the point inside the window: a pointer at 500 with the window at 420
    // gives 80.
    up.xbutton.x = px - wx;
    up.xbutton.y = py - wy;
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = x.window;
    ev.xclient.message_type = moveResize;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = pressX;
    ev.xclient.data.l[1] = pressY;
    ev.xclient.data.l[2] = 8; // move
    ev.xclient.data.l[3] = 1; // left button
    ev.xclient.data.l[4] = 1; // a normal application
    // A window gone before the requests reached the server has nothing left
    // to move: the move is over either way.
    TrapXErrors(display, [&] {
        // The release goes to our own window for SDL to read, before the move request goes to the
        // root window, where the two substructure masks bring it to the window manager.
        XSendEvent(display, x.window, False, ButtonReleaseMask, &up);
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    });
    return true;
}

std::string DisplayResources()
{
    // A connection of its own, made before the first window: the resources
    // are read once, when the backend starts.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    // The string belongs to the display and goes with XCloseDisplay, so it is copied first; a
    // display without resources gives null.
    const char* text = XResourceManagerString(display);
    std::string resources = text ? text : "";
    XCloseDisplay(display);
    return resources;
}

std::vector<MonitorFacts> DisplayMonitors()
{
    std::vector<MonitorFacts> monitors;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return monitors;
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors came with RandR 1.5: 1.4 fails the test, 1.5 and 2.0 pass. The version call
    // also tells the server which version this client speaks.
    if (XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        if (XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
            for (int i = 0; i < count; ++i)
                monitors.push_back({TRect::FromBounds(list[i].x, list[i].y, list[i].width, list[i].height),
                                    list[i].primary != 0});
            XRRFreeMonitors(list);
        }
    }
    XCloseDisplay(display);
    return monitors;
}

bool RootPointerEvent(const SDL_SysWMmsg& msg, TNativeEvent& ev)
{
    if (msg.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = msg.msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease && x.type != MotionNotify)
        return false;
    // With owner events, a press over one of our windows carries that window and is turned down
    // here; the ones outside carry the root.
    if (x.xany.window != DefaultRootWindow(x.xany.display))
        return false;
    if (x.type == MotionNotify) {
        ev.Type = TNativeEvent::Kind::MouseMove;
        ev.X = x.xmotion.x_root;
        ev.Y = x.xmotion.y_root;
        return true;
    }
    // Buttons 4 to 7 are the wheel's notches.
    if (x.xbutton.button < Button1 || x.xbutton.button > Button3)
        return false;
    ev.Type = x.type == ButtonPress ? TNativeEvent::Kind::MouseDown : TNativeEvent::Kind::MouseUp;
    // The range check above leaves 1, 2 and 3, so what is neither left nor right is button 2, the
    // middle.
    ev.Button = x.xbutton.button == Button1   ? TMouseButton::mbLeft
                : x.xbutton.button == Button3 ? TMouseButton::mbRight
                                              : TMouseButton::mbMiddle;
    ev.X = x.xbutton.x_root;
    ev.Y = x.xbutton.y_root;
    return true;
}

bool X11ButtonEvent(const SDL_SysWMmsg& msg, SDL_Window* window, int& button, bool& pressed, int& x, int& y)
{
    if (msg.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& e = msg.msg.x11.event;
    if (e.type != ButtonPress && e.type != ButtonRelease)
        return false;
    if (e.xbutton.button < Button1 || e.xbutton.button > Button3)
        return false;
    X11Window xw;
    if (!X11Of(window, xw) || e.xbutton.window != xw.window)
        return false;
    button = static_cast<int>(e.xbutton.button);
    pressed = e.type == ButtonPress;
    x = e.xbutton.x;
    y = e.xbutton.y;
    return true;
}

int WaitForDisplay(SDL_Window* window, int timeoutMs)
{
    X11Window x;
    if (!window || !X11Of(window, x))
        return -1;
    // Requests still in Xlib's buffer go out before the sleep; events that a
    // reply brought in are already queued and need no wait.
    XFlush(x.display);
    // Without this check poll could sleep with events at hand, because it sees only unread bytes
    // on the socket and not Xlib's queue.
    if (XEventsQueued(x.display, QueuedAlready) > 0)
        return 1;
    pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    // A poll cut short by a signal returns -1, which also gives 1, so the caller pumps; only a 0
    // is a timeout.
    return ready == 0 ? 0 : 1;
}
