/*
 * Turns the text of an X resource database into a whole-number scale, and uses such a scale to map
 * coordinates and copy pixels. XftDpiFromResources yields a density that DisplayScaleForDpi clamps
 * to 1 through kMaxDisplayScale. ScaleRect and BlockScale multiply by the scale, while
 * UnscaleCoordinate divides by it. Nothing is kept between calls.
 */
#include "platform/display/sdl/DisplayScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr double kBaseDpi = 96.0;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

double XftDpiFromResources(std::string_view resources)
{
    // One resource a line, "name: value"; a line starting with '!' is a comment.
    double dpi = kBaseDpi;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0 and repeat that line forever.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        line = Trim(line);
        std::size_t colon = line.find(':');
        if (line.empty() || line.front() == '!' || colon == std::string_view::npos)
            continue;
        if (Trim(line.substr(0, colon)) != "Xft.dpi")
            continue;
        std::string_view value = Trim(line.substr(colon + 1));
        double parsed = 0;
        auto [next, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // The whole value must parse, so "120dpi" counts as malformed, and from_chars also accepts
        // "inf" and "nan". The last Xft.dpi line decides, even when malformed: it puts 96 back.
        if (error == std::errc{} && next == value.data() + value.size() && std::isfinite(parsed) && parsed > 0)
            dpi = parsed;
        else
            dpi = kBaseDpi;
    }
    return dpi;
}

int DisplayScaleForDpi(double dpi)
{
    // Written as a negation so that NaN gives 1 too.
    if (!(dpi >= kBaseDpi))
        return 1;
    // The cap is applied as a double, before the cast, since a huge quotient would not fit an int.
    // 240 dpi gives 2.5, hence 2.
    return static_cast<int>(std::min(std::floor(dpi / kBaseDpi), static_cast<double>(kMaxDisplayScale)));
}

int UnscaleCoordinate(int screen, int scale)
{
    // Division truncates toward zero, so a negative with a remainder needs one less: at scale 2,
    // -3 gives -1, then -2.
    int q = screen / scale;
    return (screen % scale != 0 && screen < 0) ? q - 1 : q;
}

TRect ScaleRect(const TRect& r, int scale)
{
    return {r.Left * scale, r.Top * scale, r.Right * scale, r.Bottom * scale};
}

void BlockScale(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, const TRect& r,
                int scale)
{
    const auto srcPitch = static_cast<std::ptrdiff_t>(srcStride);
    const auto dstPitch = static_cast<std::ptrdiff_t>(dstStride);
    const std::size_t rowBytes = static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(scale) * 4;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint32_t* in = src + y * srcPitch + r.Left;
        // Source row y starts at destination row y * scale: row 3 at scale 2 fills rows 6 and 7.
        // Nothing is clipped, so dst must hold all of ScaleRect(r).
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

TRect PrimaryMonitorOf(const std::vector<MonitorFacts>& monitors)
{
    for (const MonitorFacts& m : monitors)
        if (m.Primary)
            return m.Bounds;
    return monitors.empty() ? TRect{} : monitors.front().Bounds;
}
