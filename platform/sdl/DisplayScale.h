#pragma once
// The density and the monitors of an X screen, as the SDL backend reads
// them; the scaling itself is every display's (platform/vcl/Display.h).
// These functions hold no SDL and no X11, so the tests check them directly.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/Display.h"
#include "platform/vcl/Types.h"

// The desktop's dots per inch from the text of an X resource database (the
// RESOURCE_MANAGER property of the root window, as `xrdb` writes it): the value
// of "Xft.dpi". 96 when the resource is absent or its value is not a positive
// number.
double XftDpiFromResources(std::string_view resources);

// A monitor of the X screen (a RandR monitor), in screen pixels.
struct MonitorFacts {
    TRect Bounds;
    bool Primary = false;
};

// The monitor the program's windows are placed on: the primary one, else the
// first; empty when there is none.
TRect PrimaryMonitorOf(const std::vector<MonitorFacts>& monitors);

// How toolkit coordinates lie on the screen: toolkit pixel (0, 0) is the
// primary monitor's top-left corner, and each toolkit pixel a block of
// Scale x Scale screen pixels.
struct ScreenGrid {
    int Scale = 1;
    TPoint Origin;

    TRect ToScreen(const TRect& r) const { return ScaleRect(r, Scale).Offset(Origin.X, Origin.Y); }
    int ToToolkitX(int screenX) const { return UnscaleCoordinate(screenX - Origin.X, Scale); }
    int ToToolkitY(int screenY) const { return UnscaleCoordinate(screenY - Origin.Y, Scale); }
};
