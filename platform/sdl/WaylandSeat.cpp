/*
 * Asks the Wayland compositor, over a short connection of its own, whether it offers an input
 * seat. The registry listener reports through a flag on the asking function's stack, which means
 * nothing until the round trip has returned. A second check reads from a window's SDL connection
 * whether that one has broken.
 */
#include "platform/sdl/WaylandSeat.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void OnGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

// libwayland aborts on an event whose listener entry is null, so removals need a function too.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

std::string WaylandSeatMissing()
{
    // Only for the messages: wl_display_connect reads the variable itself.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return std::string("cannot connect to the Wayland compositor ") + (name ? name : "") + ": " +
               std::strerror(errno);
    // One round trip brings every global the compositor offers.
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &seat);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return std::string("the Wayland compositor ") + (name ? name : "") + " does not answer";
    if (!seat)
        return std::string("the Wayland compositor ") + (name ? name : "") +
               " offers no input seat (wl_seat), which SDL's Wayland driver needs";
    return {};
}

bool WaylandConnectionLost(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL refuses the query unless the version is filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}
