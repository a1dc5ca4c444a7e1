/*
 * Sizes, fills and reads the framebuffer's pixels. Writes that fall wholly outside the buffer
 * return before Touch, so the generation number stays and caches keyed on it remain valid.
 */
#include "platform/vcl/PixelBuffer.h"

#include <algorithm>

TPixelBuffer::TPixelBuffer(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

void TPixelBuffer::Resize(int width, int height, std::uint32_t fill)
{
    Touch();
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    // One empty side empties both, so 10 x -3 becomes 0 x 0 and the size agrees with the empty
    // pixel vector.
    if (m_Width == 0 || m_Height == 0)
        m_Width = m_Height = 0;
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), fill);
}

std::uint32_t TPixelBuffer::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return 0;
    return Row(y)[x];
}

void TPixelBuffer::SetPixel(int x, int y, std::uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    Row(y)[x] = rgb;  // Row marks the change
}

void TPixelBuffer::Fill(const TRect& r, std::uint32_t rgb)
{
    const TRect c = r.Intersect({0, 0, m_Width, m_Height});
    if (c.IsEmpty())
        return;
    // Comes after the clip test, so an empty fill draws no new generation.
    Touch();
    for (int y = c.Top; y < c.Bottom; ++y) {
        std::uint32_t* row = Row(y);
        std::fill(row + c.Left, row + c.Right, rgb);
    }
}
