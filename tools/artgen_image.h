// A tiny RGB raster for the artwork generator: fills, lines, ellipses and pixel
// art from character grids, plus the writers for the three file formats the
// program embeds (uncompressed BMP, JPEG, 16-colour icon) and the PNG icons
// that a desktop install puts into the icon theme.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The sixteen colours of the standard VGA palette, in the order of a Windows
// 4-bit bitmap's colour table.
inline constexpr Rgb kVga[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

inline constexpr Rgb kBlack = kVga[0];
inline constexpr Rgb kMaroon = kVga[1];
inline constexpr Rgb kGreen = kVga[2];
inline constexpr Rgb kOlive = kVga[3];
inline constexpr Rgb kNavy = kVga[4];
inline constexpr Rgb kPurple = kVga[5];
inline constexpr Rgb kTeal = kVga[6];
inline constexpr Rgb kSilver = kVga[7];
inline constexpr Rgb kGrey = kVga[8];
inline constexpr Rgb kRed = kVga[9];
inline constexpr Rgb kLime = kVga[10];
inline constexpr Rgb kYellow = kVga[11];
inline constexpr Rgb kBlue = kVga[12];
inline constexpr Rgb kFuchsia = kVga[13];
inline constexpr Rgb kAqua = kVga[14];
inline constexpr Rgb kWhite = kVga[15];

// The colour a pixel-art grid character stands for; false for '.', which leaves
// the pixel as it is. The letters: K black, r maroon, g green, y olive, b navy,
// m purple, c teal, s silver, d dark grey, R red, G lime, Y yellow, B blue,
// M fuchsia, C aqua, W white. Any other character is a fault in the grid.
bool GridColour(char c, Rgb& out);

class Image {
public:
    Image(int width, int height, Rgb fill = kWhite);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    // Every drawing call clips to the image.
    void Set(int x, int y, Rgb c);
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FrameRect(int x, int y, int w, int h, Rgb c); // 1-pixel outline
    void HLine(int x0, int x1, int y, Rgb c);           // inclusive ends
    void VLine(int x, int y0, int y1, Rgb c);
    void Line(int x0, int y0, int x1, int y1, Rgb c); // Bresenham, both ends drawn
    // An axis-aligned ellipse inside the box x, y, w, h: filled, then outlined
    // with a 1-pixel line that has no gaps and no doubled corners.
    void Ellipse(int x, int y, int w, int h, Rgb fill, Rgb outline);
    // Pixel art: each string is one row, drawn from x, y; characters as GridColour.
    void Grid(int x, int y, const std::vector<std::string>& rows);
    void Blit(const Image& src, int x, int y);
    // Nearest-neighbour enlargement by a whole factor.
    Image Scaled(int factor) const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Uncompressed bottom-up Windows bitmaps with a BITMAPINFOHEADER.
std::vector<std::uint8_t> EncodeBmp24(const Image& img);
// 16 bits per pixel, 5 each for red, green and blue (the top bit clear).
std::vector<std::uint8_t> EncodeBmp16(const Image& img);
// 4 bits per pixel with the VGA palette; every pixel must be a VGA colour.
std::vector<std::uint8_t> EncodeBmp4(const Image& img);
// Baseline JPEG at the given quality, without chroma subsampling.
std::vector<std::uint8_t> EncodeJpeg(const Image& img, int quality);
// A one-image 32 x 32 icon with 16 colours: pixels equal to `transparent` get
// the AND mask bit set (and colour 0 in the XOR bitmap); the rest must be VGA
// colours.
std::vector<std::uint8_t> EncodeIcon4(const Image& img, Rgb transparent);

// A truecolour PNG with an alpha channel: pixels equal to `transparent` are
// fully transparent, every other pixel opaque.
std::vector<std::uint8_t> EncodePng(const Image& img, Rgb transparent);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace artgen
