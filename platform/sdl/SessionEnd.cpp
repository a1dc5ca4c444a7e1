#include "platform/sdl/SessionEnd.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

std::function<void()>& LostSave()
{
    static std::function<void()> save;
    return save;
}

bool g_Forwarding = false;

void RaiseTerminate(int) { raise(SIGTERM); }

} // namespace

std::string DisplayNamed(const char* x11, const char* wayland)
{
    if (x11 && *x11)
        return std::string(x11) + " (DISPLAY)";
    if (wayland && *wayland)
        return std::string(wayland) + " (WAYLAND_DISPLAY)";
    return {};
}

bool ForwardHangupToTerminate()
{
    struct sigaction term {};
    struct sigaction hup {};
    if (sigaction(SIGTERM, nullptr, &term) != 0 || sigaction(SIGHUP, nullptr, &hup) != 0)
        return false;
    const bool termHandled = (term.sa_flags & SA_SIGINFO) || (term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN);
    const bool hupDefault = !(hup.sa_flags & SA_SIGINFO) && hup.sa_handler == SIG_DFL;
    if (!termHandled || !hupDefault)
        return false;
    // No SA_RESTART: the wait on the display returns at the signal, and the
    // pump that follows delivers SIGTERM's quit.
    struct sigaction forward {};
    forward.sa_handler = RaiseTerminate;
    sigemptyset(&forward.sa_mask);
    if (sigaction(SIGHUP, &forward, nullptr) != 0)
        return false;
    g_Forwarding = true;
    return true;
}

void StopForwardingHangup()
{
    if (!g_Forwarding)
        return;
    signal(SIGHUP, SIG_DFL);
    g_Forwarding = false;
}

void SetDisplayLostSave(std::function<void()> save) { LostSave() = std::move(save); }

void EndOnDisplayLost(const char* display)
{
    // A loss reported again while the save runs (it makes no display call,
    // but a failing save must not loop) ends at once.
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (std::function<void()> save = std::move(LostSave())) {
            try {
                save();
            } catch (...) {
            }
        }
        std::fprintf(stderr, "quillmere: lost the connection to the display %s\n", display);
    }
    // No exit handlers or destructors: they would talk to the display that is gone.
    _exit(1);
}
