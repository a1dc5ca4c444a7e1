#include "bitset/BitSet_U.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/AboutTestSupport.h"

namespace {

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Red = 0xFF0000, Yellow = 0xFFFF00;

class BitSetTest : public AboutWindowTest {
protected:
    void SetUp() override
    {
        AboutWindowTest::SetUp();
        AboutWindow->Notebook1->SetPageIndex(4);
        App->ProcessMessages();
    }
    std::uint32_t Picture(int x, int y) const { return AboutWindow->ImgBitSet->Picture().Pixels().Pixel(x, y); }
    // A press at picture column X, Y pixels below the top of Pnl100.
    void PressAt(int x, int y = 120, TMouseButton b = TMouseButton::mbLeft, int clicks = 1)
    {
        TRect r = dynamic_cast<TControl*>(AboutWindow->FindComponent("Pnl100"))->RectInForm();
        Press(r.Left + x, r.Top + y, b, clicks);
        Release(r.Left + x, r.Top + y, b);
    }
};

// Column width 21 for the 370-pixel picture: pulse of bit b between R(b) - 21 and R(b).
int PulseCentre(int bit) { return 370 - (2 * bit + 1) * 21 - 10; }

} // namespace

TEST(BitOperations, SetClearAndTest)
{
    EXPECT_TRUE(BitIsSet(0x80, 7));
    EXPECT_FALSE(BitIsSet(0x7F, 7));
    EXPECT_EQ(SetBit(0, 3), 8);
    EXPECT_EQ(ClearBit(255, 7), 127);
    EXPECT_EQ(ClearBit(0x1FF, 0), 0xFE); // bits above 7 are dropped
    EXPECT_EQ(ClearBit(0, 4), 0);
}

TEST_F(BitSetTest, TraceDiscsAndSeparatorShowTheByte)
{
    struct Case {
        int Value;
    } cases[] = {{255}, {0}, {127}};
    for (const Case& c : cases) {
        DrawBitSet(static_cast<std::uint8_t>(c.Value));
        for (int bit = 0; bit < 8; ++bit) {
            bool on = (c.Value >> bit) & 1;
            int x = PulseCentre(bit);
            EXPECT_EQ(Hex(Picture(x, 21)), Hex(on ? Black : White)) << c.Value << " bit " << bit << " high level";
            EXPECT_EQ(Hex(Picture(x, 42)), Hex(on ? White : Black)) << c.Value << " bit " << bit << " low level";
            // The always-low column left of the pulse.
            EXPECT_EQ(Hex(Picture(x - 21, 42)), Hex(Black)) << c.Value << " bit " << bit;
            EXPECT_EQ(Hex(Picture(x, 67)), Hex(on ? Red : Yellow)) << c.Value << " bit " << bit << " disc";
        }
        EXPECT_EQ(Hex(Picture(5, 42)), Hex(Black)) << "left end of the trace";
        EXPECT_EQ(Hex(Picture(365, 42)), Hex(Black)) << "right margin";
        EXPECT_EQ(Hex(Picture(200, 134)), Hex(Red)) << "separator";
        EXPECT_EQ(Hex(Picture(200, 128)), Hex(White)) << "above the separator";
    }
}

TEST_F(BitSetTest, ValueTextChangesAndReachesTheScreen)
{
    auto valueArea = [&] {
        std::vector<std::uint32_t> area;
        for (int y = 149; y < 175; ++y)
            for (int x = 111; x < 300; ++x)
                area.push_back(Picture(x, y));
        return area;
    };
    DrawBitSet(255);
    auto a255 = valueArea();
    DrawBitSet(65);
    auto a65 = valueArea();
    EXPECT_NE(a255, a65);
    DrawBitSet(255);
    EXPECT_EQ(a255, valueArea()) << "the same value draws the same picture";
    // Drawn on screen at once, without another loop turn.
    DrawBitSet(0);
    TRect r = AboutWindow->ImgBitSet->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(r.Left + PulseCentre(3), r.Top + 67)), Hex(Yellow));
}

TEST_F(BitSetTest, OnlyTheInsideOfAPulseColumnToggles)
{
    struct Case {
        int X;
        int Expected;
    } cases[] = {
        {338, 254},  // inside bit 0
        {329, 254},  // first pixel of bit 0
        {348, 254},  // last pixel of bit 0
        {328, 255},  // left edge of bit 0's pulse
        {349, 255},  // right edge
        {318, 255},  // bit 0's always-low column
        {360, 255},  // the right margin
        {5, 255},    // the far left
        {34, 255},   // left edge of bit 7
        {35, 127},   // first pixel of bit 7
        {54, 127},   // last pixel of bit 7
        {55, 255},   // right edge of bit 7
        {170, 239},  // bit 4
    };
    for (const Case& c : cases) {
        DrawBitSet(255);
        PressAt(c.X);
        EXPECT_EQ(BitSetValue, c.Expected) << "press at x " << c.X;
    }
}

TEST_F(BitSetTest, PressesOnTheDescriptionsToggleAndEveryPressCounts)
{
    DrawBitSet(255);
    PressAt(338, 40);  // on the upper memo
    EXPECT_EQ(BitSetValue, 254);
    PressAt(338, 300); // on the lower memo
    EXPECT_EQ(BitSetValue, 255);
    PressAt(338, 120, TMouseButton::mbRight);
    EXPECT_EQ(BitSetValue, 254);
    // A double click is two presses: the bit goes back.
    PressAt(338);
    PressAt(338, 120, TMouseButton::mbLeft, 2);
    EXPECT_EQ(BitSetValue, 254);
}

TEST_F(BitSetTest, ArrowsCountAtReleaseWithoutWrapping)
{
    using K = TNativeEvent::Kind;
    DrawBitSet(0);
    Key(K::KeyUp, 37);
    Key(K::KeyUp, 40);
    EXPECT_EQ(BitSetValue, 0);
    Key(K::KeyUp, 38);
    Key(K::KeyUp, 39);
    EXPECT_EQ(BitSetValue, 2);
    // Held down: repeated key-downs change nothing until the release.
    for (int i = 0; i < 5; ++i)
        Key(K::KeyDown, 39);
    EXPECT_EQ(BitSetValue, 2);
    Key(K::KeyUp, 39);
    EXPECT_EQ(BitSetValue, 3);
    DrawBitSet(255);
    Key(K::KeyUp, 38);
    EXPECT_EQ(BitSetValue, 255);
    Key(K::KeyUp, 37);
    EXPECT_EQ(BitSetValue, 254);
    Key(K::KeyUp, 65);
    EXPECT_EQ(BitSetValue, 254);
}

TEST_F(BitSetTest, TypedCharactersSetTheByteToTheirCode)
{
    struct Case {
        char32_t Typed;
        int Expected;
    } cases[] = {{U'A', 65}, {U'5', 53}, {U'\u00E9', 233}, {U'\u20AC', 128}, {U'\u00FF', 255},
                 {U'\u4E2D', 63}, {13, 13}, {27, 27}, {1, 1}};
    for (const Case& c : cases) {
        Key(TNativeEvent::Kind::Char, 0, c.Typed);
        EXPECT_EQ(BitSetValue, c.Expected) << "typed U+" << std::hex << static_cast<unsigned>(c.Typed);
    }
}

TEST_F(BitSetTest, KeysOnOtherPagesLeaveTheByteAlone)
{
    DrawBitSet(100);
    AboutWindow->Notebook1->SetPageIndex(5);
    Key(TNativeEvent::Kind::Char, 0, U'A');
    Key(TNativeEvent::Kind::KeyUp, 38);
    EXPECT_EQ(BitSetValue, 100);
}

TEST_F(BitSetTest, StartsAt255)
{
    // The about window's creation draws 255 before anything else touches the byte.
    Stop();
    Start(1920, 1080);
    EXPECT_EQ(BitSetValue, 255);
    EXPECT_EQ(Hex(Picture(PulseCentre(7), 67)), Hex(Red));
}

namespace {

// The dark pixels of a picture inside an area (ink on a white ground), cut to
// their bounding box, one string a row.
std::vector<std::string> Ink(const std::function<std::uint32_t(int, int)>& pixel, const TRect& area)
{
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if ((pixel(x, y) & 0xFFFFFF) != White)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    std::vector<std::string> rows;
    for (int y = box.Top; y < box.Bottom; ++y) {
        std::string row;
        for (int x = box.Left; x < box.Right; ++x)
            row += Hex(pixel(x, y)) + " ";
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The header's caption holds "&&": it shows one ampersand, with no underline
// under the letter after it, drawn as the plain text with one "&" is drawn.
TEST_F(BitSetTest, TheHeadersDoubleAmpersandShowsAsOneWithoutUnderline)
{
    auto* header = dynamic_cast<TControl*>(AboutWindow->FindComponent("Panel90"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->Caption().find("&&"), std::string::npos);
    const TRect r = header->RectInForm();
    // Above the black rule along the header's bottom.
    const TRect text{r.Left, r.Top, r.Right, r.Bottom - 2};
    const std::vector<std::string> shown = Ink([&](int x, int y) { return ScreenPixel(x, y); }, text);

    auto drawn = [&](const std::string& caption) {
        TPixelBuffer buffer(text.Width(), text.Height(), White);
        TCanvas canvas(&buffer, {0, 0}, TRect{0, 0, text.Width(), text.Height()});
        canvas.Font = header->Font();
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.TextOut(0, 0, caption);
        return Ink([&](int x, int y) { return buffer.Pixel(x, y); }, {0, 0, text.Width(), text.Height()});
    };
    const std::vector<std::string> single = drawn("This is KOOL!  Bits & Bytes is all computers know!");
    ASSERT_FALSE(single.empty());
    ASSERT_NE(drawn("This is KOOL!  Bits && Bytes is all computers know!"), single) << "the test tells one from two";
    EXPECT_EQ(shown.size(), single.size()) << "rows of ink: an underline adds rows below the text";
    EXPECT_EQ(shown.empty() ? 0 : shown[0].size() / 7, single[0].size() / 7) << "width of the ink in pixels";
    EXPECT_TRUE(shown == single) << "the header draws the text with one ampersand";
}
