#pragma once
// Whole-number scaling for screens of high density. The program draws at 96
// dots per inch; on a denser screen every framebuffer pixel is shown as a
// block of Scale x Scale screen pixels, nothing smoothed, and screen
// coordinates are divided back. These functions hold no SDL and no X11, so
// the tests check them directly.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

// The desktop's dots per inch from the text of an X resource database (the
// RESOURCE_MANAGER property of the root window, as `xrdb` writes it): the value
// of "Xft.dpi". 96 when the resource is absent or its value is not a positive
// number.
double XftDpiFromResources(std::string_view resources);

// Screen pixels per framebuffer pixel: dpi / 96 rounded down, at least 1 and at
// most kMaxDisplayScale (a bogus resource must not ask for windows no display
// can hold).
inline constexpr int kMaxDisplayScale = 8;
int DisplayScaleForDpi(double dpi);

// Screen pixels to framebuffer pixels, rounding toward minus infinity: the
// pixel left of or above a window's edge is -1, not 0.
int UnscaleCoordinate(int screen, int scale);

// The screen rectangle that shows a framebuffer rectangle.
TRect ScaleRect(const TRect& r, int scale);

// Copies the framebuffer rectangle r of src (rows of srcStride pixels) to dst
// (rows of dstStride pixels) as blocks of scale x scale pixels, at ScaleRect(r).
void BlockScale(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, const TRect& r,
                int scale);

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
