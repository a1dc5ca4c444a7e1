#pragma once
// The canvas and bitmaps. A canvas draws with a pen, a brush and a font into a
// TPixelBuffer of 0x00RRGGBB pixels, in its control's coordinates, clipped to
// a rectangle or a region of the target. The value types it draws with have
// headers of their own, included here for the canvas's users.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Brush.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/PixelBuffer.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/Types.h"

class TBitmap;

// Draws into a pixel buffer. Coordinates are the control's: the point (0, 0) is
// at Origin in the buffer, and nothing lands outside the clip region (in buffer
// coordinates). Every primitive gives the same pixels inside the region as it
// would with the region's bounds for a clip.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(TPixelBuffer* target, TPoint origin, TRect clip);
    TCanvas(TPixelBuffer* target, TPoint origin, const TRegion& clip);
    void SetTarget(TPixelBuffer* target, TPoint origin, TRect clip);
    void SetTarget(TPixelBuffer* target, TPoint origin, const TRegion& clip);
    TPixelBuffer* Target() const { return m_Target; }
    TPoint Origin() const { return m_Origin; }
    // The bounds of the clip region.
    TRect Clip() const { return m_Clip; }
    const TRegion& ClipRegion() const { return m_Region; }

    TFont Font;
    TPen Pen;
    TBrush Brush;
    // Told, when set, of every rectangle (in target coordinates, clipped) that a
    // drawing call may have changed; a form's canvas shows just those.
    std::function<void(const TRect&)> OnDrawn;

    TPoint PenPos() const { return m_PenPos; }
    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) and moves there. A 1-pixel pen leaves
    // out the end point, as GDI does; a wider pen draws a stroke of that width with
    // round ends, so joined segments have round joins.
    void LineTo(int x, int y);
    void FillRect(const TRect& r);  // with the brush; right and bottom exclusive
    void FrameRect(const TRect& r); // 1-pixel frame in the brush colour
    // Filled with the brush (unless clear) and outlined with the pen; the box's
    // right and bottom edges are exclusive, as GDI's.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    // Text in the font, its cell's top-left corner at (x, y); the cell is filled
    // with the brush first unless the brush is clear. UTF-8.
    void TextOut(int x, int y, const std::string& text);
    // As TextOut, but nothing lands outside r (in control coordinates).
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    TFontMetrics Metrics();

    void Draw(int x, int y, const TBitmap& bitmap);
    // Draws with the given colour left out (a transparent picture).
    void DrawTransparent(int x, int y, const TBitmap& bitmap, std::uint32_t transparentRgb);
    // Nearest-neighbour stretch of the whole bitmap onto r.
    void StretchDraw(const TRect& r, const TBitmap& bitmap);

    std::uint32_t PixelRgb(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    TRect DrawableRect() const;
    // Reports a changed rectangle of the target to OnDrawn.
    void Drawn(const TRect& targetRect) const;
    // Calls f with each rectangle of the clip region that lies in the target.
    template <class F>
    void ForEachClip(F&& f) const;
    void StrokeSegment(const TRect& clip, int x0, int y0, int x1, int y1, int width, std::uint32_t rgb);
    void DrawTextClipped(const TRect& clip, int x, int y, const std::string& text);

    TPixelBuffer* m_Target = nullptr;
    TPoint m_Origin;
    TRegion m_Region;
    TRect m_Clip;  // the region's bounds
    TPoint m_PenPos;
};

// A picture in memory. Its canvas is created on first use, sized like the bitmap.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    int Width() const { return m_Pixels.Width(); }
    int Height() const { return m_Pixels.Height(); }
    bool Empty() const { return Width() == 0 || Height() == 0; }
    void SetSize(int width, int height);
    TPixelBuffer& Pixels() { return m_Pixels; }
    const TPixelBuffer& Pixels() const { return m_Pixels; }
    TCanvas& Canvas();

    // Windows BMP, 1, 4, 8, 16, 24 and 32 bits, uncompressed or RLE; false on a
    // malformed file (every length is checked against the bytes given).
    bool LoadFromBmp(const std::uint8_t* data, std::size_t size);
    // JPEG through libjpeg; false on a malformed file.
    bool LoadFromJpeg(const std::uint8_t* data, std::size_t size);
    // Either of the two, chosen by the file's signature (a Windows icon too).
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);
    // The 32 x 32 image of a Windows .ico (the closest size when it has none);
    // opaqueMask, when given, receives one flag a pixel, row by row: true where
    // the icon's mask (or its alpha) leaves the pixel opaque.
    bool LoadFromIco(const std::uint8_t* data, std::size_t size, std::vector<bool>* opaqueMask = nullptr);
    // A failed load leaves the bitmap as it was.

    // The runs of each row whose pixels are not transparentRgb, [first, second)
    // in RowRuns[RowStart[y]] to RowRuns[RowStart[y + 1]]; made again only when
    // the pixels or the colour changed since the last call.
    struct TOpaqueRuns {
        std::vector<std::size_t> RowStart;
        std::vector<std::pair<int, int>> RowRuns;
    };
    const TOpaqueRuns& OpaqueRuns(std::uint32_t transparentRgb) const;

private:
    void SyncCanvas();

    TPixelBuffer m_Pixels;
    std::unique_ptr<TCanvas> m_Canvas;
    mutable TOpaqueRuns m_Runs;
    mutable bool m_RunsMade = false;
    mutable std::uint64_t m_RunsGeneration = 0;
    mutable std::uint32_t m_RunsColour = 0;
};
