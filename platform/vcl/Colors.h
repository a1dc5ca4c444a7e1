#pragma once
// Colours as the class library names them, and their framebuffer pixels.
#include <cstdint>

// A colour as the class library stores it: 0x00BBGGRR for an RGB value, or a
// system colour (high byte 0xFF, low byte the system colour index).
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours: the index is the Windows COLOR_ constant.
inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u | 0);
inline constexpr TColor clBackground = static_cast<TColor>(0xFF000000u | 1);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000000u | 2);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000000u | 5);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000000u | 6);
inline constexpr TColor clMenu = static_cast<TColor>(0xFF000000u | 4);
inline constexpr TColor clMenuText = static_cast<TColor>(0xFF000000u | 7);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000000u | 8);
inline constexpr TColor clCaptionText = static_cast<TColor>(0xFF000000u | 9);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF000000u | 13);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF000000u | 14);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF000000u | 15);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000000u | 16);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000000u | 17);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000000u | 18);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000000u | 20);
inline constexpr TColor clInfoText = static_cast<TColor>(0xFF000000u | 23);
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000000u | 24);
inline constexpr TColor clNone = 0x1FFFFFFF;

// The RGB value of a colour, system colours resolved (the classic 16-colour
// desktop scheme), as 0x00RRGGBB for the framebuffer.
std::uint32_t ColorToPixel(TColor color);
