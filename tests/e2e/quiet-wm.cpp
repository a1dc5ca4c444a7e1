// A window manager for the end-to-end tests that gives no window the focus
// by itself: it maps and places windows as they ask, and focuses one only
// when a program asks for that (_NET_ACTIVE_WINDOW), as xdotool's
// windowactivate and a program raising its own window do. It speaks just
// enough EWMH for programs to know a window manager runs. A window that
// has the focus after it maps asked for it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool g_OtherManager = false;

int OnStartError(Display*, XErrorEvent*)
{
    g_OtherManager = true;
    return 0;
}

// Windows go while their requests are on the way: those errors are no matter.
int OnError(Display*, XErrorEvent*) { return 0; }

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quiet-wm: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSetErrorHandler(OnStartError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (g_OtherManager) {
        std::fprintf(stderr, "quiet-wm: another window manager runs\n");
        return 1;
    }
    XSetErrorHandler(OnError);

    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Window self = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    XChangeProperty(display, self, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
    XChangeProperty(display, self, name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>("quiet"), 5);
    XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
    XChangeProperty(display, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&active), 1);
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);

    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        switch (e.type) {
        case MapRequest:
            XMapWindow(display, e.xmaprequest.window);
            break;
        case ConfigureRequest: {
            XWindowChanges changes{};
            changes.x = e.xconfigurerequest.x;
            changes.y = e.xconfigurerequest.y;
            changes.width = e.xconfigurerequest.width;
            changes.height = e.xconfigurerequest.height;
            changes.border_width = e.xconfigurerequest.border_width;
            changes.sibling = e.xconfigurerequest.above;
            changes.stack_mode = e.xconfigurerequest.detail;
            XConfigureWindow(display, e.xconfigurerequest.window,
                             static_cast<unsigned>(e.xconfigurerequest.value_mask), &changes);
            break;
        }
        case ClientMessage:
            if (e.xclient.message_type == active) {
                const Window w = e.xclient.window;
                XRaiseWindow(display, w);
                XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
                XChangeProperty(display, root, active, XA_WINDOW, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&w), 1);
            }
            break;
        default:
            break;
        }
        XFlush(display);
    }
}
