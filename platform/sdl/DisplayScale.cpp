/*
 * Reads two facts about an X screen from data the caller has already fetched: its density from
 * resource text and its primary monitor's bounds from a list. Neither function keeps state, and
 * both return a fallback instead of reporting an error.
 */
#include "platform/sdl/DisplayScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
        // Each pass drops the line just taken, so the skips below cannot stall the loop.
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
        // Trailing characters, infinity, NaN, zero and negatives all fall back to 96, replacing
        // any value from an earlier Xft.dpi line.
        if (error == std::errc{} && next == value.data() + value.size() && std::isfinite(parsed) && parsed > 0)
            dpi = parsed;
        else
            dpi = kBaseDpi;
    }
    return dpi;
}

TRect PrimaryMonitorOf(const std::vector<MonitorFacts>& monitors)
{
    // With several monitors marked primary, the first in list order wins.
    for (const MonitorFacts& m : monitors)
        if (m.Primary)
            return m.Bounds;
    return monitors.empty() ? TRect{} : monitors.front().Bounds;
}
