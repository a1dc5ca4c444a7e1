// artgen: draws the program's artwork into resources/.
//
// The pictures under resources/pictures/ and the window icon under
// resources/icon/ are the output of this tool and are committed with it. To
// regenerate them after changing a drawing:
//
//   cmake --build build/x --target artgen && build/x/artgen resources
//
// (build/x being any configured build directory; `artgen` is not part of the
// default build). The optional second argument is the path of the 1990 bitmap
// font "MS Sans Serif" (default /usr/share/wine/fonts/sserife.fon, from
// Debian's fonts-wine). The output is deterministic: the same source gives the
// same bytes.
//
// What is drawn:
//   - the title-bar picture buttons (38 x 36, raised "A" and pressed "B"),
//   - the tab-bar push buttons (88 x 29, "Up" and "Down"),
//   - the nine program icons of the welcome page (80 x 111),
//   - the slide puzzle's Start and Options buttons (80 x 30, 16 bits a pixel),
//   - the four JPEG strips of the picture frame around the CPU memo,
//   - the window icon (32 x 32, 16 colours),
//   - the game window's speed-button pictures and its icon.
//   - the desktop icons of the install as PNG: the 16-pixel drawing at 16 and,
//     with each pixel tripled, at 48; the window icon at 32 and, each pixel
//     eight times, at 256. Whole-number enlargements keep the pixels sharp.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen_font.h"
#include "tools/artgen_frame.h"
#include "tools/artgen_game.h"
#include "tools/artgen_icons.h"
#include "tools/artgen_image.h"
#include "tools/artgen_slide.h"

using namespace artgen;

namespace {

// The face colour of a 1990 button and its shadow.
constexpr Rgb kFace = kSilver;
constexpr Rgb kShadow = kGrey;

enum class Look { Raised, Pressed };

// --- Title-bar picture buttons ------------------------------------------------

// The title-bar buttons of the 1990 frame: a grey face with a two-pixel bevel,
// and a two-pixel black line on the side that faces the blue title bar (the
// frame's own hairlines run above and below them).
enum class BlackSide { Left, Right };

constexpr int kButtonW = 38;
constexpr int kButtonH = 36;

// A bevel `depth` pixels deep inside x, y, w, h: `light` along the top and
// left, `dark` along the bottom and right; the dark side takes the top-right
// and bottom-left corners, as on a 1990 button.
void Bevel(Image& img, int x, int y, int w, int h, int depth, Rgb light, Rgb dark)
{
    for (int i = 0; i < depth; ++i) {
        int l = x + i, t = y + i, r = x + w - 1 - i, b = y + h - 1 - i;
        img.HLine(l, r - 1, t, light);
        img.VLine(l, t, b - 1, light);
        img.HLine(l, r, b, dark);
        img.VLine(r, t, b, dark);
    }
}

// The glyphs, drawn centred on the face with their top-left at ox, oy.
void DrawCloseGlyph(Image& img, int ox, int oy)
{
    // The control-menu box: a white bar with a black outline and a dark
    // shadow below and to the right of it.
    img.FillRect(ox + 2, oy + 2, 22, 7, kShadow);
    img.FillRect(ox, oy, 22, 7, kBlack);
    img.FillRect(ox + 1, oy + 1, 20, 5, kWhite);
}

void DrawHelpGlyph(Image& img, int ox, int oy)
{
    img.Grid(ox, oy,
             {
                 "...KKKKKKK...",
                 "..KKKKKKKKK..",
                 ".KKKK...KKKK.",
                 ".KKK.....KKK.",
                 ".KKK.....KKK.",
                 ".........KKK.",
                 "........KKKK.",
                 ".......KKKK..",
                 "......KKKK...",
                 ".....KKKK....",
                 ".....KKK.....",
                 ".....KKK.....",
                 ".............",
                 ".............",
                 ".....KKK.....",
                 ".....KKK.....",
                 ".....KKK.....",
             });
}

// A solid 45-degree triangle, 16 pixels at its base and 8 rows high.
void DrawTriangle(Image& img, int ox, int oy, bool pointsDown)
{
    for (int row = 0; row < 8; ++row) {
        int fromBase = pointsDown ? row : 7 - row;
        img.HLine(ox + fromBase, ox + 15 - fromBase, oy + row, kBlack);
    }
}

enum class TitleGlyph { Close, Help, Down, Up };

Image TitleButton(TitleGlyph glyph, Look look)
{
    Image img(kButtonW, kButtonH, kFace);
    BlackSide side = (glyph == TitleGlyph::Close || glyph == TitleGlyph::Help) ? BlackSide::Right : BlackSide::Left;
    int faceX = side == BlackSide::Left ? 2 : 0;
    img.FillRect(side == BlackSide::Left ? 0 : kButtonW - 2, 0, 2, kButtonH, kBlack);

    int shift = 0;
    if (look == Look::Raised) {
        Bevel(img, faceX, 0, kButtonW - 2, kButtonH, 2, kWhite, kShadow);
    } else {
        Bevel(img, faceX, 0, kButtonW - 2, kButtonH, 2, kShadow, kWhite);
        shift = 1;
    }

    // Centre of the face, between the bevels.
    int cx = faceX + (kButtonW - 2) / 2 + shift;
    int cy = kButtonH / 2 + shift;
    switch (glyph) {
    case TitleGlyph::Close: DrawCloseGlyph(img, cx - 12, cy - 4); break;
    case TitleGlyph::Help: DrawHelpGlyph(img, cx - 6, cy - 9); break;
    case TitleGlyph::Down: DrawTriangle(img, cx - 8, cy - 4, true); break;
    case TitleGlyph::Up: DrawTriangle(img, cx - 8, cy - 4, false); break;
    }
    return img;
}

// --- Tab-bar push buttons ------------------------------------------------------

constexpr int kTabW = 88;
constexpr int kTabH = 29;

// A 1990 push button on the white tab bar: a black border with its corner
// pixels cut, a grey face, two pixels of highlight and of shadow; pressed, the
// highlight goes, a one-pixel shadow line runs along the top and left, and the
// caption moves one pixel right and down.
Image TabButton(const BitmapFont& font, Weight weight, const std::string& caption, Look look)
{
    Image img(kTabW, kTabH, kWhite);
    img.FillRect(1, 1, kTabW - 2, kTabH - 2, kFace);
    img.HLine(1, kTabW - 2, 0, kBlack);
    img.HLine(1, kTabW - 2, kTabH - 1, kBlack);
    img.VLine(0, 1, kTabH - 2, kBlack);
    img.VLine(kTabW - 1, 1, kTabH - 2, kBlack);

    int shift = 0;
    if (look == Look::Raised) {
        Bevel(img, 1, 1, kTabW - 2, kTabH - 2, 2, kWhite, kShadow);
    } else {
        img.HLine(1, kTabW - 2, 1, kShadow);
        img.VLine(1, 1, kTabH - 2, kShadow);
        shift = 1;
    }

    int textW = font.TextWidth(caption, weight);
    int x = (kTabW - textW) / 2 + shift;
    int y = (kTabH - font.LineHeight()) / 2 + shift;
    font.Draw(img, x, y, caption, kBlack, weight);
    return img;
}

// --- Welcome page icons --------------------------------------------------------

constexpr int kIconBoxW = 80;
constexpr int kIconBoxH = 111;
constexpr int kIconScale = 2; // the 32 x 32 art is shown with each pixel doubled
constexpr int kIconTop = 10;
constexpr int kLabelGap = 6;

// Splits a caption into lines that each fit the box, breaking at blanks.
std::vector<std::string> WrapCaption(const BitmapFont& font, const std::string& caption, int width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (pos <= caption.size()) {
        size_t blank = caption.find(' ', pos);
        std::string word = caption.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.TextWidth(joined, Weight::Regular) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        if (blank == std::string::npos)
            break;
        pos = blank + 1;
    }
    lines.push_back(line);
    return lines;
}

Image WelcomeIcon(const BitmapFont& font, const Image& art, const std::string& caption)
{
    Image img(kIconBoxW, kIconBoxH, kWhite);
    Image big = art.Scaled(kIconScale);
    img.Blit(big, (kIconBoxW - big.Width()) / 2, kIconTop);
    int y = kIconTop + big.Height() + kLabelGap;
    for (const std::string& line : WrapCaption(font, caption, kIconBoxW)) {
        int w = font.TextWidth(line, Weight::Regular);
        font.Draw(img, (kIconBoxW - w) / 2, y, line, kBlack, Weight::Regular);
        y += font.LineHeight();
    }
    if (!(img.At(0, kIconBoxH - 1) == kWhite))
        throw std::runtime_error(caption + ": the bottom-left pixel must stay white (it is the transparent colour)");
    return img;
}

// --- Output ---------------------------------------------------------------------

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    WriteFile(path.string(), bytes);
    std::printf("%-40s %6zu bytes\n", path.string().c_str(), bytes.size());
}

void Generate(const std::filesystem::path& out, const std::string& fontPath)
{
    std::filesystem::path pictures = out / "pictures";
    std::filesystem::path icon = out / "icon";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(icon);

    BitmapFont font13(fontPath, 13);
    BitmapFont font11(fontPath, 11);
    // The tab captions are bold like every 1990 push button; bold at 13 pixels
    // would make "Misc System" 87 pixels wide, too wide for an 88-pixel
    // button, so the tabs use the 11-pixel face of the tab bar's own font.

    struct TitleName {
        TitleGlyph glyph;
        const char* stem;
    };
    for (TitleName t : {TitleName{TitleGlyph::Close, "ImgClose"}, TitleName{TitleGlyph::Help, "ImgHelp"},
                        TitleName{TitleGlyph::Down, "ImgDown"}, TitleName{TitleGlyph::Up, "ImgUp"}}) {
        Save(pictures / (std::string(t.stem) + "A.bmp"), EncodeBmp24(TitleButton(t.glyph, Look::Raised)));
        Save(pictures / (std::string(t.stem) + "B.bmp"), EncodeBmp24(TitleButton(t.glyph, Look::Pressed)));
    }

    struct TabName {
        const char* stem;
        const char* caption;
    };
    for (TabName t : {TabName{"Img1990", "1990"}, TabName{"ImageAbout", "About"}, TabName{"ImgCPUUsage", "CPU Usage"},
                      TabName{"ImgMiscSystem", "Misc System"}}) {
        Save(pictures / (std::string(t.stem) + "Up.bmp"), EncodeBmp24(TabButton(font11, Weight::Bold, t.caption, Look::Raised)));
        Save(pictures / (std::string(t.stem) + "Down.bmp"), EncodeBmp24(TabButton(font11, Weight::Bold, t.caption, Look::Pressed)));
    }

    struct IconName {
        const char* stem;
        const char* caption;
        Image (*draw)();
    };
    for (const IconName& i : {IconName{"IconWrite", "Write", DrawWriteIcon},
                              IconName{"IconCalculator", "Calculator", DrawCalculatorIcon},
                              IconName{"IconNotepad", "Notepad", DrawNotepadIcon},
                              IconName{"IconPaint", "Paint", DrawPaintIcon},
                              IconName{"IconSystemInfo", "System Info", DrawSystemInfoIcon},
                              IconName{"IconFileManager", "File Manager", DrawFileManagerIcon},
                              IconName{"IconBitSet", "Bit Set", DrawBitSetIcon},
                              IconName{"IconSlide", "Slide", DrawSlideIcon},
                              IconName{"IconTetris", "Tetris", DrawTetrisIcon}}) {
        Save(pictures / (std::string(i.stem) + ".bmp"), EncodeBmp4(WelcomeIcon(font13, i.draw(), i.caption)));
    }

    for (SlideButton b : {SlideButton::Start, SlideButton::Options}) {
        const std::string stem = b == SlideButton::Start ? "ImgStart" : "ImgOptions";
        Save(pictures / (stem + "Up.bmp"), EncodeBmp16(DrawSlideButton(font13, b, false)));
        Save(pictures / (stem + "Down.bmp"), EncodeBmp16(DrawSlideButton(font13, b, true)));
    }

    constexpr int kJpegQuality = 90;
    Frame frame = DrawFrame();
    Save(pictures / "FrameLeft.jpg", EncodeJpeg(frame.left, kJpegQuality));
    Save(pictures / "FrameRight.jpg", EncodeJpeg(frame.right, kJpegQuality));
    Save(pictures / "FrameTop.jpg", EncodeJpeg(frame.top, kJpegQuality));
    Save(pictures / "FrameBottom.jpg", EncodeJpeg(frame.bottom, kJpegQuality));

    Image windowIcon = DrawWindowIcon();
    Save(icon / "Quillmere.ico", EncodeIcon4(windowIcon, kIconTransparent));
    Image smallIcon = DrawSmallWindowIcon();
    Save(icon / "Quillmere-16.png", EncodePng(smallIcon, kIconTransparent));
    Save(icon / "Quillmere-32.png", EncodePng(windowIcon, kIconTransparent));
    Save(icon / "Quillmere-48.png", EncodePng(smallIcon.Scaled(3), kIconTransparent));
    Save(icon / "Quillmere-256.png", EncodePng(windowIcon.Scaled(8), kIconTransparent));

    Save(pictures / "SpeedLeft.bmp", EncodeBmp4(DrawArrowGlyph(ArrowDirection::Left)));
    Save(pictures / "SpeedRight.bmp", EncodeBmp4(DrawArrowGlyph(ArrowDirection::Right)));
    Save(pictures / "SpeedDown.bmp", EncodeBmp4(DrawArrowGlyph(ArrowDirection::Down)));
    Save(pictures / "SpeedRotate.bmp", EncodeBmp24(DrawRotateGlyph()));
    Save(icon / "TetrisIcon.ico", EncodeIcon4(DrawGameWindowIcon(), kIconTransparent));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen RESOURCE_DIR [SSERIFE.FON]\n");
        return 2;
    }
    try {
        Generate(argv[1], argc == 3 ? argv[2] : "/usr/share/wine/fonts/sserife.fon");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
