#pragma once
// The framebuffer that the canvas, the font engine and the backends share.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vcl/Types.h"

// A 32-bit framebuffer, top-left origin, 0x00RRGGBB per pixel.
class TPixelBuffer {
public:
    TPixelBuffer() = default;
    TPixelBuffer(int width, int height, std::uint32_t fill = 0xFFFFFF);
    void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Writable access counts as a change of the pixels (see Generation).
    std::uint32_t* Row(int y)
    {
        Touch();
        return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width);
    }
    const std::uint32_t* Row(int y) const { return m_Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_Width); }
    // Out-of-range reads give 0; out-of-range writes are dropped.
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t rgb);
    void Fill(const TRect& r, std::uint32_t rgb);  // clipped to the buffer
    const std::vector<std::uint32_t>& Pixels() const { return m_Pixels; }
    // A number that names the pixels as they are: every change (and every
    // writable row handed out) draws a new one from a counter shared by all
    // buffers, and a copy takes its source's, so equal numbers mean equal
    // pixels. Caches of what a picture looks like key on it.
    std::uint64_t Generation() const { return m_Generation; }

private:
    void Touch() { m_Generation = ++s_Generations; }

    static inline std::uint64_t s_Generations = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint32_t> m_Pixels;
    std::uint64_t m_Generation = 0;
};
