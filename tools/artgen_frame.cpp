#include "tools/artgen_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

// Widths of the four sides and the opening between them.
constexpr int kLeft = 43, kRight = 20, kTop = 3, kBottom = 8;
constexpr int kOpeningW = 205, kOpeningH = 325;
constexpr int kW = kLeft + kOpeningW + kRight;
constexpr int kH = kTop + kOpeningH + kBottom;

constexpr double kPi = 3.14159265358979323846;

// Integer hash to [0, 1): the grain's only source of randomness, so the frame
// comes out the same on every run.
double Hash(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Smooth value noise in [0, 1).
double Noise(double x, double y, int seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// The moulding's cross-section, from the outer edge (t = 0) to the sight
// edge next to the memo (t = 1), given as the slope of its surface: positive
// where it rises towards the opening. Every side uses the same profile, scaled
// to its width, so the mitres meet exactly.
double Slope(double t)
{
    if (t < 0.05)
        return 3.0; // the outer edge, turned towards the wall
    if (t < 0.11)
        return 0.0; // a narrow flat fillet
    if (t < 0.13)
        return -3.0; // a step down into the groove
    if (t < 0.55)
        return 1.7 * std::cos(kPi * (t - 0.13) / 0.42); // the rounded cushion
    if (t < 0.58)
        return -3.0; // a second step
    if (t < 0.88)
        return -0.45; // the inner face, falling gently towards the opening
    return 1.6 * std::cos(kPi * (t - 0.88) / 0.12); // the gilded slip, a small bead
}

struct Side {
    double t;          // 0 at the outer edge, 1 at the sight edge
    double inX, inY;   // unit vector pointing inwards
    double along;      // position along the side, in pixels
    double across;     // distance from the outer edge, in pixels of the widest side
    int seed;
};

Rgb Shade(const Side& s)
{
    // Surface normal from the slope, light from the top left and in front.
    double slope = Slope(s.t);
    double nx = -slope * s.inX, ny = -slope * s.inY, nz = 1.0;
    double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl, ny /= nl, nz /= nl;
    double lx = -0.5, ly = -0.6, lz = 1.1;
    double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll, ly /= ll, lz /= ll;
    double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz) / lz; // 1 on a flat face
    double hx = lx, hy = ly, hz = lz + 1.0;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 40.0);

    double r, g, b, gloss;
    if (s.t >= 0.88) {
        r = 196, g = 160, b = 78; // gilt
        gloss = 0.55;
    } else {
        // Walnut with a grain that runs along the side: wavy stripes and fibres.
        double wave = 3.0 * Noise(s.along * 0.008, s.across * 0.05, s.seed) +
                      0.6 * Noise(s.along * 0.05, s.across * 0.2, s.seed + 11);
        double stripes = 0.5 + 0.5 * std::sin(2 * kPi * (s.across * 0.42 + wave));
        double fibre = Hash(static_cast<int>(s.along / 4), static_cast<int>(s.across * 2), s.seed + 7) - 0.5;
        double grain = 0.88 + 0.10 * stripes * stripes + 0.05 * fibre;
        r = 150 * grain, g = 88 * grain, b = 44 * grain;
        gloss = 0.22;
    }
    double light = 0.40 + 0.62 * diffuse;
    auto channel = [&](double v) {
        double out = v * light + 255.0 * gloss * specular;
        return static_cast<std::uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return {channel(r), channel(g), channel(b)};
}

Image Crop(const Image& src, int x, int y, int w, int h)
{
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, src.At(x + i, y + j));
    return out;
}

} // namespace

Frame DrawFrame()
{
    Image whole(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Each pixel belongs to the side whose outer edge is nearest, in
            // units of that side's width: this puts the mitres on the lines
            // from the outer corners to the corners of the opening.
            double cx = x + 0.5, cy = y + 0.5;
            double tl = cx / kLeft, tr = (kW - cx) / kRight, tt = cy / kTop, tb = (kH - cy) / kBottom;
            double t = std::min({tl, tr, tt, tb});
            if (t >= 1.0)
                continue; // the opening: the memo covers it
            Side s{};
            s.t = t;
            s.across = t * kLeft;
            if (t == tl)
                s.inX = 1, s.inY = 0, s.along = cy, s.seed = 1;
            else if (t == tr)
                s.inX = -1, s.inY = 0, s.along = cy, s.seed = 2;
            else if (t == tt)
                s.inX = 0, s.inY = 1, s.along = cx, s.seed = 3;
            else
                s.inX = 0, s.inY = -1, s.along = cx, s.seed = 4;
            Rgb c = Shade(s);
            // A dark line at the outer edge and along the sight edge.
            bool outer = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            if (outer)
                c = {std::uint8_t(c.r / 2), std::uint8_t(c.g / 2), std::uint8_t(c.b / 2)};
            whole.Set(x, y, c);
        }
    return Frame{
        Crop(whole, 0, 0, kLeft, kH),
        Crop(whole, kLeft + kOpeningW, 0, kRight, kH),
        Crop(whole, kLeft, 0, kOpeningW, kTop),
        Crop(whole, kLeft, kTop + kOpeningH, kOpeningW, kBottom),
    };
}

} // namespace artgen
