#pragma once
// What every display shares, whatever system it drives: the queue of events
// translated and not yet handed out, and the whole-number scaling of dense
// screens. The program draws at 96 dots per inch; on a denser screen every
// framebuffer pixel is shown as a block of Scale x Scale screen pixels,
// nothing smoothed, and screen coordinates are divided back. A backend
// derives from TDisplay and only makes windows, presents, waits and
// translates its system's events.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/vcl/Backend.h"
#include "platform/vcl/PixelBuffer.h"
#include "platform/vcl/Types.h"

// Screen pixels per framebuffer pixel: dpi / 96 rounded down, at least 1 and at
// most kMaxDisplayScale (a bogus density must not ask for windows no display
// can hold).
inline constexpr int kMaxDisplayScale = 8;
int DisplayScaleForDpi(double dpi);

// Screen pixels to framebuffer pixels, rounding toward minus infinity: the
// pixel left of or above a window's edge is -1, not 0.
int UnscaleCoordinate(int screen, int scale);

// The screen rectangle that shows a framebuffer rectangle.
TRect ScaleRect(const TRect& r, int scale);

// The framebuffer rectangle whose blocks cover the screen rectangle r.
TRect UnscaleRectCovering(const TRect& r, int scale);

// Copies the framebuffer rectangle r of src (rows of srcStride pixels) to dst
// (rows of dstStride pixels) as blocks of scale x scale pixels, at ScaleRect(r).
void BlockScale(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, const TRect& r,
                int scale);

// The screen image of a framebuffer on a dense screen: each presented
// rectangle goes in as blocks, and the image answers the system's requests
// to repaint.
class TBlockFrame {
public:
    // Blocks of frame's rectangle r at `scale`; the image takes the frame's
    // size first (and is cleared) when that or the scale changed.
    void Take(const TPixelBuffer& frame, const TRect& r, int scale);
    // Forgets the image: the next Take starts a new one.
    void Clear();
    const std::uint32_t* Pixels() const { return m_Pixels.data(); }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    std::vector<std::uint32_t> m_Pixels;
    int m_Width = 0, m_Height = 0, m_Scale = 0;
};

class TDisplay : public TBackend {
protected:
    // Queues an event the system's translation made, in order: one system
    // event may give several (a key and its character).
    void Queue(const TNativeEvent& event) { m_Pending.push_back(event); }
    // The oldest queued event into `event`; false when none waits.
    bool TakePending(TNativeEvent& event);
    bool HasPending() const { return !m_Pending.empty(); }

private:
    std::deque<TNativeEvent> m_Pending;
};
