#include "platform/vcl/Colors.h"

#include <iterator>

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

// The classic Windows desktop scheme, indexed by the COLOR_ constant. Indexes the
// table does not reach read as black.
constexpr std::uint32_t kSystemColors[] = {
    Rgb(192, 192, 192),  //  0 scroll bar
    Rgb(0, 128, 128),    //  1 desktop background
    Rgb(0, 0, 128),      //  2 active caption
    Rgb(128, 128, 128),  //  3 inactive caption
    Rgb(255, 255, 255),  //  4 menu
    Rgb(255, 255, 255),  //  5 window
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 caption text
    Rgb(192, 192, 192),  // 10 active border
    Rgb(192, 192, 192),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(0, 0, 128),      // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(192, 192, 192),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(192, 192, 192),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(0, 0, 0),        // 21 3-D dark shadow
    Rgb(192, 192, 192),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(192, 192, 192),  // 25 (unused)
    Rgb(0, 0, 255),      // 26 hot-tracked item
    Rgb(0, 0, 128),      // 27 active caption gradient
    Rgb(128, 128, 128),  // 28 inactive caption gradient
    Rgb(0, 0, 128),      // 29 menu highlight
    Rgb(192, 192, 192),  // 30 menu bar
};

} // namespace

std::uint32_t ColorToPixel(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const std::uint32_t index = value & 0xFFu;
        return index < std::size(kSystemColors) ? kSystemColors[index] : 0u;
    }
    // 0x00BBGGRR (the high byte of palette-relative colours is ignored).
    const std::uint32_t r = value & 0xFFu;
    const std::uint32_t g = (value >> 8) & 0xFFu;
    const std::uint32_t b = (value >> 16) & 0xFFu;
    return Rgb(r, g, b);
}
