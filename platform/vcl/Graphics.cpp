#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/FontEngine.h"

// Geometry conventions of the canvas. Pixel (x, y) is the unit square whose
// centre is the point (x, y); shapes are sampled at pixel centres. A stroke of
// width w covers the pixels whose centre lies closer than w / 2 to its path. For
// an odd width the path runs through pixel centres; for an even width it runs half
// a pixel up and to the left, on pixel edges, so that a horizontal or vertical
// stroke is exactly w pixels wide (w / 2 of them above or left of the given
// coordinate). Lines, ellipses and rectangles share that rule, so their outlines
// meet without seams.

// --- TCanvas: helpers ---------------------------------------------------------

namespace {

// Fills [x0, x1) of one row, already clipped by the caller.
inline void FillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t rgb)
{
    if (x0 < x1)
        std::fill(row + x0, row + x1, rgb);
}

} // namespace

TCanvas::TCanvas(TPixelBuffer* target, TPoint origin, TRect clip) { SetTarget(target, origin, clip); }

TCanvas::TCanvas(TPixelBuffer* target, TPoint origin, const TRegion& clip) { SetTarget(target, origin, clip); }

void TCanvas::SetTarget(TPixelBuffer* target, TPoint origin, TRect clip) { SetTarget(target, origin, TRegion(clip)); }

void TCanvas::SetTarget(TPixelBuffer* target, TPoint origin, const TRegion& clip)
{
    m_Target = target;
    m_Origin = origin;
    m_Region = clip;
    m_Clip = clip.Bounds();
}

// The rectangles are disjoint and each primitive decides every pixel on its own,
// so drawing once per rectangle gives the pixels of one draw clipped to the union.
template <class F>
void TCanvas::ForEachClip(F&& f) const
{
    if (!m_Target)
        return;
    const TRect buffer{0, 0, m_Target->Width(), m_Target->Height()};
    for (const TRect& r : m_Region.Rects()) {
        const TRect clip = r.Intersect(buffer);
        if (!clip.IsEmpty())
            f(clip);
    }
}

// The part of the target that drawing may touch: the clip's bounds inside the buffer.
TRect TCanvas::DrawableRect() const
{
    if (!m_Target)
        return {};
    return m_Clip.Intersect({0, 0, m_Target->Width(), m_Target->Height()});
}

void TCanvas::Drawn(const TRect& targetRect) const
{
    if (!OnDrawn)
        return;
    const TRect r = targetRect.Intersect(DrawableRect());
    if (!r.IsEmpty())
        OnDrawn(r);
}

void TCanvas::MoveTo(int x, int y) { m_PenPos = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = m_PenPos;
    m_PenPos = {x, y};
    const std::uint32_t rgb = ColorToPixel(Pen.Color);
    const int x0 = from.X + m_Origin.X, y0 = from.Y + m_Origin.Y;
    const int x1 = x + m_Origin.X, y1 = y + m_Origin.Y;
    const int reach = Pen.Width > 1 ? Pen.Width / 2 + 1 : 0;
    Drawn({std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + 1 + reach,
           std::max(y0, y1) + 1 + reach});
    ForEachClip([&](const TRect& clip) {
        if (Pen.Width > 1) {
            StrokeSegment(clip, x0, y0, x1, y1, Pen.Width, rgb);
            return;
        }
        // Nothing to do when the whole line's box misses the clip.
        if (std::max(x0, x1) < clip.Left || std::min(x0, x1) >= clip.Right || std::max(y0, y1) < clip.Top ||
            std::min(y0, y1) >= clip.Bottom)
            return;
        // Bresenham, leaving out the end point.
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        int px = x0, py = y0;
        while (px != x1 || py != y1) {
            if (clip.Contains(px, py))
                m_Target->Row(py)[px] = rgb;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                px += sx;
            }
            if (e2 <= dx) {
                err += dx;
                py += sy;
            }
        }
    });
}

// A stroke of the given width with round ends from (x0, y0) to (x1, y1), in
// buffer coordinates: every pixel whose centre is closer than width / 2 to the
// segment. Round ends make consecutive segments meet in round joins.
void TCanvas::StrokeSegment(const TRect& clip, int x0, int y0, int x1, int y1, int width, std::uint32_t rgb)
{
    const double shift = (width % 2 == 0) ? -0.5 : 0.0;
    const double ax = x0 + shift, ay = y0 + shift;
    const double bx = x1 + shift, by = y1 + shift;
    const double r = width / 2.0;
    const double r2 = r * r;
    const double ux = bx - ax, uy = by - ay;
    const double len2 = ux * ux + uy * uy;
    const double reach = r * std::sqrt(len2);  // r times the length: the band's edge in cross-product units
    const int top = std::max(clip.Top, static_cast<int>(std::floor(std::min(ay, by) - r)));
    const int bottom = std::min(clip.Bottom, static_cast<int>(std::ceil(std::max(ay, by) + r)) + 1);
    constexpr double inf = 1e300;
    for (int py = top; py < bottom; ++py) {
        // The stroke is convex, so its pixels on a row form one run: the union of
        // the row's runs through the two end discs and the band between them.
        double lo = inf, hi = -inf;
        auto disc = [&](double cx, double cy) {
            const double dy = py - cy, t = r2 - dy * dy;
            if (t > 0) {
                const double h = std::sqrt(t);
                lo = std::min(lo, cx - h);
                hi = std::max(hi, cx + h);
            }
        };
        disc(ax, ay);
        disc(bx, by);
        if (len2 > 0) {
            // With X = x - ax: the projection 0 <= X ux + qy uy <= len2 and the
            // distance |ux qy - uy X| < r len.
            const double qy = py - ay;
            double xlo = -inf, xhi = inf;
            bool empty = false;
            if (ux != 0) {
                const double p0 = -qy * uy / ux, p1 = (len2 - qy * uy) / ux;
                xlo = std::max(xlo, std::min(p0, p1));
                xhi = std::min(xhi, std::max(p0, p1));
            } else {
                empty = qy * uy < 0 || qy * uy > len2;
            }
            if (uy != 0) {
                const double c0 = (ux * qy - reach) / uy, c1 = (ux * qy + reach) / uy;
                xlo = std::max(xlo, std::min(c0, c1));
                xhi = std::min(xhi, std::max(c0, c1));
            } else {
                empty = empty || std::abs(ux * qy) >= reach;
            }
            if (!empty && xlo < xhi) {
                lo = std::min(lo, ax + xlo);
                hi = std::max(hi, ax + xhi);
            }
        }
        if (lo >= hi)
            continue;
        // Pixel centres strictly inside (lo, hi).
        const int from = std::max(clip.Left, static_cast<int>(std::max(std::floor(lo) + 1, -1e9)));
        const int to = std::min(clip.Right, static_cast<int>(std::min(std::ceil(hi), 1e9)));
        FillSpan(m_Target->Row(py), from, to, rgb);
    }
}

void TCanvas::FillRect(const TRect& r)
{
    if (Brush.Style == TBrushStyle::Clear)
        return;
    const TRect box = r.Offset(m_Origin.X, m_Origin.Y);
    Drawn(box);
    const std::uint32_t rgb = ColorToPixel(Brush.Color);
    ForEachClip([&](const TRect& clip) {
        const TRect c = box.Intersect(clip);
        if (c.IsEmpty())
            return;
        const int width = c.Width();
        std::uint32_t* row = m_Target->Row(c.Top) + c.Left;
        const auto stride = static_cast<std::ptrdiff_t>(m_Target->Width());
        if (width <= 4) {
            // Bevels and frames: columns a pixel or two wide, not worth a fill call a row.
            for (int y = c.Top; y < c.Bottom; ++y, row += stride)
                for (int i = 0; i < width; ++i)
                    row[i] = rgb;
            return;
        }
        // The first row is filled, the others copied from it: a copy of a row
        // is about twice as fast as filling it, as the copy streams its stores.
        std::fill(row, row + width, rgb);
        const std::uint32_t* first = row;
        row += stride;
        for (int y = c.Top + 1; y < c.Bottom; ++y, row += stride)
            std::memcpy(row, first, static_cast<size_t>(width) * sizeof(std::uint32_t));
    });
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    const TBrushStyle style = Brush.Style;
    Brush.Style = TBrushStyle::Solid;
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
    Brush.Style = style;
}

// Pixels of one row inside the ellipse with centre cx and radii (a, b), dy rows
// from its centre: [lo, hi] inclusive, or lo > hi when the row misses it. With
// `strict` a pixel on the boundary is outside.
namespace {

void EllipseRowSpan(double cx, double a, double b, double dy, bool strict, int& lo, int& hi)
{
    lo = 1;
    hi = 0;
    if (a <= 0 || b <= 0)
        return;
    const double t = 1.0 - (dy * dy) / (b * b);
    if (t < 0 || (strict && t <= 0))
        return;
    const double half = a * std::sqrt(t);
    constexpr double eps = 1e-9;
    if (strict) {
        lo = static_cast<int>(std::floor(cx - half + eps)) + 1;
        hi = static_cast<int>(std::ceil(cx + half - eps)) - 1;
    } else {
        lo = static_cast<int>(std::ceil(cx - half - eps));
        hi = static_cast<int>(std::floor(cx + half + eps));
    }
}

} // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    x1 += m_Origin.X;
    x2 += m_Origin.X;
    y1 += m_Origin.Y;
    y2 += m_Origin.Y;

    // The path is the ellipse through the centres of the box's outermost pixels;
    // the outline is a band of the pen's width centred on it.
    const int w = std::max(1, Pen.Width);
    const double shift = (w % 2 == 0) ? -0.5 : 0.0;
    const double cx = (x1 + x2 - 1) / 2.0 + shift, cy = (y1 + y2 - 1) / 2.0 + shift;
    const double a = (x2 - x1 - 1) / 2.0, b = (y2 - y1 - 1) / 2.0;
    const double half = w / 2.0;
    const bool fill = Brush.Style != TBrushStyle::Clear;
    const std::uint32_t brush = ColorToPixel(Brush.Color);
    const std::uint32_t pen = ColorToPixel(Pen.Color);
    Drawn({x1 - w, y1 - w, x2 + w, y2 + w});

    ForEachClip([&](const TRect& clip) {
        const int top = std::max(clip.Top, y1 - w / 2 - 1);
        const int bottom = std::min(clip.Bottom, y2 + w / 2 + 1);
        for (int py = top; py < bottom; ++py) {
            std::uint32_t* row = m_Target->Row(py);
            const double dy = py - cy;
            int lo, hi;
            if (fill) {
                EllipseRowSpan(cx, a + 0.5, b + 0.5, dy, false, lo, hi);
                FillSpan(row, std::max(lo, clip.Left), std::min(hi + 1, clip.Right), brush);
            }
            int olo, ohi, ilo, ihi;
            EllipseRowSpan(cx, a + half, b + half, dy, false, olo, ohi);
            if (olo > ohi)
                continue;
            EllipseRowSpan(cx, a - half, b - half, dy, true, ilo, ihi);
            if (ilo > ihi) {
                FillSpan(row, std::max(olo, clip.Left), std::min(ohi + 1, clip.Right), pen);
            } else {
                FillSpan(row, std::max(olo, clip.Left), std::min(ilo, clip.Right), pen);
                FillSpan(row, std::max(ihi + 1, clip.Left), std::min(ohi + 1, clip.Right), pen);
            }
        }
    });
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    FillRect({x1, y1, x2, y2});
    const std::uint32_t pen = ColorToPixel(Pen.Color);
    const int l = x1 + m_Origin.X, t = y1 + m_Origin.Y;
    const int r = x2 - 1 + m_Origin.X, b = y2 - 1 + m_Origin.Y;
    const int reach = Pen.Width / 2 + 1;
    Drawn({l - reach, t - reach, r + 1 + reach, b + 1 + reach});
    ForEachClip([&](const TRect& clip) {
        if (Pen.Width <= 1) {
            auto span = [&](int y, int from, int to) {  // [from, to] inclusive
                if (y < clip.Top || y >= clip.Bottom)
                    return;
                FillSpan(m_Target->Row(y), std::max(from, clip.Left), std::min(to + 1, clip.Right), pen);
            };
            span(t, l, r);
            span(b, l, r);
            for (int y = std::max(t + 1, clip.Top); y < std::min(b, clip.Bottom); ++y) {
                span(y, l, l);
                span(y, r, r);
            }
            return;
        }
        StrokeSegment(clip, l, t, r, t, Pen.Width, pen);
        StrokeSegment(clip, r, t, r, b, Pen.Width, pen);
        StrokeSegment(clip, r, b, l, b, Pen.Width, pen);
        StrokeSegment(clip, l, b, l, t, Pen.Width, pen);
    });
}

// --- TCanvas: text ------------------------------------------------------------

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    ForEachClip([&](const TRect& clip) { DrawTextClipped(clip, x, y, text); });
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    const TRect box = r.Offset(m_Origin.X, m_Origin.Y);
    ForEachClip([&](const TRect& clip) { DrawTextClipped(box.Intersect(clip), x, y, text); });
}

void TCanvas::DrawTextClipped(const TRect& clip, int x, int y, const std::string& text)
{
    if (clip.IsEmpty())
        return;
    const int bx = x + m_Origin.X, by = y + m_Origin.Y;
    if (OnDrawn) {
        // Glyphs may overhang their cell a little (italics, kerning).
        const TSize cell = MeasureText(Font, text);
        const int overhang = 1 + std::abs(Font.Height()) / 4;
        const TRect box{bx - overhang, by, bx + cell.cx + overhang, by + cell.cy};
        const TRect r = box.Intersect(clip);
        if (!r.IsEmpty())
            OnDrawn(r);
    }
    if (Brush.Style != TBrushStyle::Clear) {
        const TSize cell = MeasureText(Font, text);
        const TRect c = TRect::FromBounds(bx, by, cell.cx, cell.cy).Intersect(clip);
        const std::uint32_t rgb = ColorToPixel(Brush.Color);
        for (int row = c.Top; row < c.Bottom; ++row)
            FillSpan(m_Target->Row(row), c.Left, c.Right, rgb);
    }
    DrawText(*m_Target, clip, bx, by, Font, text, ColorToPixel(Font.Color()));
}

TSize TCanvas::TextExtent(const std::string& text) { return MeasureText(Font, text); }

TFontMetrics TCanvas::Metrics() { return FontMetrics(Font); }

// --- TCanvas: pictures and pixels ---------------------------------------------

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    const TPixelBuffer& src = bitmap.Pixels();
    const int bx = x + m_Origin.X, by = y + m_Origin.Y;
    const TRect box = TRect::FromBounds(bx, by, src.Width(), src.Height());
    Drawn(box);
    ForEachClip([&](const TRect& clip) {
        const TRect c = box.Intersect(clip);
        for (int row = c.Top; row < c.Bottom; ++row) {
            const std::uint32_t* s = src.Row(row - by) + (c.Left - bx);
            std::memcpy(m_Target->Row(row) + c.Left, s, static_cast<size_t>(c.Width()) * sizeof(std::uint32_t));
        }
    });
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, std::uint32_t transparentRgb)
{
    const TPixelBuffer& src = bitmap.Pixels();
    const int bx = x + m_Origin.X, by = y + m_Origin.Y;
    const TRect box = TRect::FromBounds(bx, by, src.Width(), src.Height());
    Drawn(box);
    // The picture's opaque runs, kept with it: a drawn picture mostly stays as
    // it is, and copying runs reads neither the transparent pixels nor those
    // beneath them.
    const TBitmap::TOpaqueRuns& runs = bitmap.OpaqueRuns(transparentRgb);
    ForEachClip([&](const TRect& clip) {
        const TRect c = box.Intersect(clip);
        if (c.IsEmpty())
            return;
        const int lo = c.Left - bx, hi = c.Right - bx;
        const auto stride = static_cast<std::ptrdiff_t>(m_Target->Width());
        std::uint32_t* d = m_Target->Row(c.Top);
        for (int row = c.Top; row < c.Bottom; ++row, d += stride) {
            const auto sy = static_cast<size_t>(row - by);
            const std::uint32_t* s = src.Row(row - by);
            const size_t end = runs.RowStart[sy + 1];
            for (size_t k = runs.RowStart[sy]; k < end; ++k) {
                const int a = std::max(runs.RowRuns[k].first, lo), b = std::min(runs.RowRuns[k].second, hi);
                if (a < b)
                    std::memcpy(d + (bx + a), s + a, static_cast<size_t>(b - a) * sizeof(std::uint32_t));
            }
        }
    });
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap)
{
    const TPixelBuffer& src = bitmap.Pixels();
    if (r.IsEmpty() || src.Width() == 0 || src.Height() == 0)
        return;
    const TRect dest = r.Offset(m_Origin.X, m_Origin.Y);
    Drawn(dest);
    ForEachClip([&](const TRect& clip) {
        const TRect c = dest.Intersect(clip);
        if (c.IsEmpty())
            return;
        // Each destination pixel takes the source pixel under its centre.
        const long long dw = dest.Width(), dh = dest.Height();
        std::vector<int> columns(static_cast<size_t>(c.Width()));
        for (int i = 0; i < c.Width(); ++i) {
            const long long dx = c.Left + i - dest.Left;
            columns[static_cast<size_t>(i)] = static_cast<int>(((2 * dx + 1) * src.Width()) / (2 * dw));
        }
        for (int row = c.Top; row < c.Bottom; ++row) {
            const long long dy = row - dest.Top;
            const std::uint32_t* s = src.Row(static_cast<int>(((2 * dy + 1) * src.Height()) / (2 * dh)));
            std::uint32_t* d = m_Target->Row(row) + c.Left;
            for (int i = 0; i < c.Width(); ++i)
                d[i] = s[columns[static_cast<size_t>(i)]];
        }
    });
}

std::uint32_t TCanvas::PixelRgb(int x, int y) const
{
    if (!m_Target)
        return 0;
    return m_Target->Pixel(x + m_Origin.X, y + m_Origin.Y);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    const int bx = x + m_Origin.X, by = y + m_Origin.Y;
    if (m_Target && m_Region.Contains(bx, by) && bx >= 0 && by >= 0 && bx < m_Target->Width() && by < m_Target->Height()) {
        Drawn({bx, by, bx + 1, by + 1});
        m_Target->Row(by)[bx] = ColorToPixel(color);
    }
}

// --- TBitmap ------------------------------------------------------------------

TBitmap::TBitmap(int width, int height) : m_Pixels(width, height) {}

TBitmap::TBitmap(const TBitmap& other) : m_Pixels(other.m_Pixels) {}

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this != &other) {
        m_Pixels = other.m_Pixels;
        SyncCanvas();
    }
    return *this;
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    // The part that both sizes share is kept; new area is white.
    TPixelBuffer resized(width, height, 0xFFFFFF);
    const int w = std::min(width, Width()), h = std::min(height, Height());
    for (int y = 0; y < h; ++y)
        std::memcpy(resized.Row(y), m_Pixels.Row(y), static_cast<size_t>(w) * sizeof(std::uint32_t));
    m_Pixels = std::move(resized);
    SyncCanvas();
}

TCanvas& TBitmap::Canvas()
{
    if (!m_Canvas) {
        m_Canvas = std::make_unique<TCanvas>();
        SyncCanvas();
    }
    return *m_Canvas;
}

const TBitmap::TOpaqueRuns& TBitmap::OpaqueRuns(std::uint32_t transparentRgb) const
{
    if (m_RunsMade && m_RunsGeneration == m_Pixels.Generation() && m_RunsColour == transparentRgb)
        return m_Runs;
    const TPixelBuffer& pixels = m_Pixels;
    m_Runs.RowStart.assign(1, 0);
    m_Runs.RowRuns.clear();
    for (int y = 0; y < pixels.Height(); ++y) {
        const std::uint32_t* row = pixels.Row(y);
        for (int x = 0; x < pixels.Width();) {
            if (row[x] == transparentRgb) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pixels.Width() && row[x] != transparentRgb)
                ++x;
            m_Runs.RowRuns.emplace_back(start, x);
        }
        m_Runs.RowStart.push_back(m_Runs.RowRuns.size());
    }
    m_RunsMade = true;
    m_RunsGeneration = m_Pixels.Generation();
    m_RunsColour = transparentRgb;
    return m_Runs;
}

// Points the canvas (when there is one) at the whole of the current pixels.
void TBitmap::SyncCanvas()
{
    if (m_Canvas)
        m_Canvas->SetTarget(&m_Pixels, {0, 0}, {0, 0, Width(), Height()});
}
