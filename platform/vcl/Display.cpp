/*
 * Turns a dot density into a whole-number scale, converts coordinates and rectangles with it both
 * ways, and enlarges pixels into blocks. TBlockFrame keeps the enlarged image between calls, so a
 * Take rewrites only its own rectangle unless size or scale changed. The event queue is
 * independent of the scaling and runs first in, first out.
 */
#include "platform/vcl/Display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kBaseDpi = 96.0;

} // namespace

int DisplayScaleForDpi(double dpi)
{
    // The negated test also sends a NaN density to 1.
    if (!(dpi >= kBaseDpi))
        return 1;
    // Capped while still a double, so a huge density cannot overflow the cast; 144 gives 1, 192
    // gives 2.
    return static_cast<int>(std::min(std::floor(dpi / kBaseDpi), static_cast<double>(kMaxDisplayScale)));
}

int UnscaleCoordinate(int screen, int scale)
{
    int q = screen / scale;
    // Division truncates toward zero, so -3 at scale 2 gives -1 with a remainder, corrected to -2.
    return (screen % scale != 0 && screen < 0) ? q - 1 : q;
}

TRect ScaleRect(const TRect& r, int scale)
{
    return {r.Left * scale, r.Top * scale, r.Right * scale, r.Bottom * scale};
}

TRect UnscaleRectCovering(const TRect& r, int scale)
{
    // Negating twice rounds the far edges up: a right edge of 5 at scale 2 gives 3.
    return {UnscaleCoordinate(r.Left, scale), UnscaleCoordinate(r.Top, scale),
            -UnscaleCoordinate(-r.Right, scale), -UnscaleCoordinate(-r.Bottom, scale)};
}

void BlockScale(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, const TRect& r,
                int scale)
{
    const auto srcPitch = static_cast<std::ptrdiff_t>(srcStride);
    const auto dstPitch = static_cast<std::ptrdiff_t>(dstStride);
    const std::size_t rowBytes = static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(scale) * 4;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint32_t* in = src + y * srcPitch + r.Left;
        std::uint32_t* first = dst + static_cast<std::ptrdiff_t>(y) * scale * dstPitch + r.Left * scale;
        std::uint32_t* out = first;
        if (scale == 2) {
            // The common density, with the block width known to the compiler.
            for (int x = 0; x < r.Width(); ++x, out += 2)
                out[0] = out[1] = in[x];
        } else {
            for (int x = 0; x < r.Width(); ++x, out += scale)
                std::fill_n(out, scale, in[x]);
        }
        // The other rows of the block repeat the first.
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + k * dstPitch, first, rowBytes);
    }
}

void TBlockFrame::Take(const TPixelBuffer& frame, const TRect& r, int scale)
{
    if (m_Scale != scale || m_Width != frame.Width() * scale || m_Height != frame.Height() * scale) {
        m_Scale = scale;
        m_Width = frame.Width() * scale;
        m_Height = frame.Height() * scale;
        m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0);
    }
    // Nothing clips r: it must lie inside the frame.
    BlockScale(frame.Row(0), frame.Width(), m_Pixels.data(), m_Width, r, scale);
}

void TBlockFrame::Clear()
{
    m_Pixels.clear();
    // A zero scale makes the next Take allocate afresh.
    m_Width = m_Height = m_Scale = 0;
}

bool TDisplay::TakePending(TNativeEvent& event)
{
    if (m_Pending.empty())
        return false;
    event = m_Pending.front();
    m_Pending.pop_front();
    return true;
}
