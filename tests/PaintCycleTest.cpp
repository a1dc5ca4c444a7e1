// The paint cycle's child clipping: regions, the canvas clipped to a region, the
// fill count of nested opaque controls, and every page of the about window
// painted clipped against the same page painted with every control in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/PerfData.h"
#include "tests/AboutTestSupport.h"
#include "tests/CpuTestSupport.h"

namespace {

// --- Regions --------------------------------------------------------------------

// The region's pixels as a picture, '#' inside and '.' outside.
std::string Picture(const TRegion& region, const TRect& area)
{
    std::string s;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            // Hits are counted instead of stopping at the first match, so rectangles that overlap
            // show as '2' and can't pass for a plain '#'.
            int hits = 0;
            for (const TRect& r : region.Rects())
                hits += r.Contains(x, y);
            s += hits == 0 ? '.' : hits == 1 ? '#' : '2';  // '2': rectangles overlap
        }
        s += '\n';
    }
    return s;
}

// The expected picture is worked out pixel by pixel from From and Cuts, without using TRegion. A
// lost pixel, an extra one or one covered twice therefore all show as a text mismatch. The empty
// cut {2, 2, 2, 3} has no width and contains no pixel, so there the whole of From must survive.
TEST(Region, SubtractLeavesDisjointRectanglesOverExactlyTheRest)
{
    struct Case {
        const char* Name;
        TRect From;
        std::vector<TRect> Cuts;
    };
    const Case cases[] = {
        {"hole in the middle", {0, 0, 8, 6}, {{2, 2, 5, 4}}},
        {"cut over an edge", {0, 0, 8, 6}, {{-2, 1, 3, 9}}},
        {"cut covering all", {1, 1, 5, 5}, {{0, 0, 8, 8}}},
        {"cut outside", {0, 0, 4, 4}, {{5, 5, 7, 7}}},
        {"empty cut", {0, 0, 4, 4}, {{2, 2, 2, 3}}},
        {"two overlapping cuts", {0, 0, 8, 6}, {{1, 1, 4, 5}, {3, 0, 6, 3}}},
    };
    // The area reaches one pixel past the widest From rectangle (0 to 8) on every side, so a
    // region that grows beyond its start shows up as well.
    const TRect area{-1, -1, 9, 9};
    for (const Case& c : cases) {
        TRegion region(c.From);
        for (const TRect& cut : c.Cuts)
            region.Subtract(cut);
        std::string expected;
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                bool in = c.From.Contains(x, y);
                // A pixel stays in only if no cut contains it, so overlapping cuts remove it once
                // and their order doesn't matter. Pixel (3, 1) of the last case lies in both cuts.
                for (const TRect& cut : c.Cuts)
                    in = in && !cut.Contains(x, y);
                expected += in ? '#' : '.';
            }
            expected += '\n';
        }
        EXPECT_EQ(Picture(region, area), expected) << c.Name;
        // An empty rectangle covers no pixel and can't be seen in the picture, so it is looked for
        // separately. When the cut covers everything there may be nothing to loop over, which is
        // fine.
        for (const TRect& r : region.Rects())
            EXPECT_FALSE(r.IsEmpty()) << c.Name;
    }
}

TEST(Region, IntersectAndBounds)
{
    // Cutting rows 3 to 5 out of a 10 by 10 square leaves two bands, rows 0 to 2 and 6 to 9. The
    // bounds stay the full square because the bands still touch its top and bottom.
    TRegion region({0, 0, 10, 10});
    region.Subtract({0, 3, 10, 6});
    EXPECT_EQ(region.Bounds(), (TRect{0, 0, 10, 10}));
    // Of the rows 4 to 11 asked for, 4 and 5 were cut away and 10 and 11 lie outside the square,
    // so rows 6 to 9 remain: {2, 6, 6, 10}.
    TRegion part = region.Intersect({2, 4, 6, 12});
    EXPECT_EQ(part.Bounds(), (TRect{2, 6, 6, 10}));
    EXPECT_TRUE(region.Intersect({0, 3, 10, 6}).IsEmpty());
}

// --- The canvas clipped to a region ---------------------------------------------

// Every primitive drawn through a region of three rectangles gives, inside the
// region, the pixels it gives with the whole buffer for a clip, and touches
// nothing outside it.
TEST(RegionCanvas, EachPrimitiveDrawsInsideTheRegionAsUnclipped)
{
    constexpr int w = 48, h = 40;
    // The formula below gives the 35 pixels 35 different colours, so a picture drawn one pixel off
    // or scaled from a wrong source pixel changes the result.
    TBitmap picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.Pixels().SetPixel(x, y, static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x050301 * y));
    // Both canvases run the same calls in the same order. The order matters because pen, brush and
    // pen position carry over from one primitive to the next.
    auto draw = [&](TCanvas& c) {
        c.Pen.Color = clNavy;
        c.Brush.Color = clYellow;
        c.MoveTo(1, 2);
        c.LineTo(46, 37);
        c.Pen.Width = 3;
        c.MoveTo(40, 3);
        c.LineTo(5, 30);
        c.Ellipse(6, 4, 30, 22);
        c.Pen.Width = 1;
        c.Rectangle(20, 18, 44, 36);
        c.FillRect({2, 30, 15, 38});
        c.Draw(30, 2, picture);
        // The transparent colour is that of the picture's bottom left pixel. No other pixel shares
        // it, so exactly one source pixel is left out.
        c.DrawTransparent(11, 24, picture, picture.Pixels().Pixel(0, 4));
        // The 7 by 5 picture is stretched to 22 by 14 across the second hole of the region. Which
        // source pixel a target pixel takes must depend on the whole target rectangle, not on the
        // clipped piece being drawn.
        c.StretchDraw({25, 25, 47, 39}, picture);
        c.Brush.Color = clAqua;
        c.TextOut(3, 8, "Clip me");
        c.TextRect({14, 12, 40, 24}, 10, 12, "Text in a box");
        c.SetPixel(33, 12, clRed);
        c.SetPixel(8, 20, clRed);
    };
    TPixelBuffer whole(w, h, 0xFFFFFF);
    TCanvas full(&whole, {1, 1}, TRect{0, 0, w, h});
    draw(full);

    TRegion region({0, 0, w, h});
    region.Subtract({10, 6, 28, 20});
    region.Subtract({30, 22, 48, 30});
    // A marker colour for the pixels outside the region; whatever is drawn over it there counts as
    // leaked.
    constexpr std::uint32_t untouched = 0x123456;
    TPixelBuffer clipped(w, h, untouched);
    // The inside of the region starts white like the other buffer. Without this, background that
    // no primitive covers would keep the marker colour and count as differing.
    for (const TRect& r : region.Rects())
        clipped.Fill(r, 0xFFFFFF);
    TCanvas canvas(&clipped, {1, 1}, region);
    draw(canvas);

    int differing = 0, leaked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (region.Contains(x, y))
                differing += clipped.Pixel(x, y) != whole.Pixel(x, y);
            else
                leaked += clipped.Pixel(x, y) != untouched;
        }
    EXPECT_EQ(differing, 0) << "pixels inside the region that differ from the unclipped drawing";
    EXPECT_EQ(leaked, 0) << "pixels drawn outside the region";
}

// --- Fills of nested controls ---------------------------------------------------

// A panel that counts the pixels its paints were given to draw on.
class CountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    void Paint(TCanvas& canvas) override
    {
        // Summing the areas gives a pixel count only because a region's rectangles don't overlap.
        // The sum is taken before the panel draws and grows with every paint until Repaint sets it
        // back to zero.
        for (const TRect& r : canvas.ClipRegion().Rects())
            Painted += static_cast<long long>(r.Width()) * r.Height();
        TPanel::Paint(canvas);
    }
    long long Painted = 0;
};

// Three nested opaque panels on a borderless 120 by 90 form. In form coordinates Outer is the
// whole area, Inner is {10, 10, 110, 80} and Corner is {90, 60, 120, 90}, so Inner and Corner
// share 20 by 20 pixels. The expected counts of the tests follow from these numbers.
class PaintCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<THeadlessBackend>();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        Form = CreateForm<TForm>(App.get());
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(0, 0, 120, 90);
        Outer = Add(Form, 0, 0, 120, 90);
        Outer->SetAlign(TAlign::alClient);
        Inner = Add(Outer, 10, 10, 100, 70);
        Corner = Add(Outer, 90, 60, 30, 30);  // over Inner's corner, above it
        Label = new TLabel(Form);
        Label->SetParent(Inner);
        Label->SetBounds(5, 5, 40, 12);
        // Transparency matters here: the label doesn't cover its rectangle, so Inner must still
        // paint beneath it.
        Label->SetTransparent(true);
        Label->SetCaption("Label");
        Form->Show();
        // Messages raised by showing the form are handled now, so that they don't mix with the
        // paints a test counts.
        App->ProcessMessages();
    }
    // The form is passed as owner and frees the panel, while parent decides where it is painted.
    // Panels of one parent stack in the order they are added, which puts Corner above Inner.
    CountingPanel* Add(TWinControl* parent, int x, int y, int w, int h)
    {
        auto* p = new CountingPanel(Form);
        p->SetParent(parent);
        p->SetBounds(x, y, w, h);
        return p;
    }
    long long Painted() const { return Outer->Painted + Inner->Painted + Corner->Painted; }
    // The counters are cleared first and the paint runs before the method returns, so afterwards
    // they hold the pixels of this one repaint.
    void Repaint(const TRect& r)
    {
        Outer->Painted = Inner->Painted = Corner->Painted = 0;
        Form->InvalidateRect(r);
        Form->PaintPending();
    }

    std::unique_ptr<TApplication> App;
    // These pointers don't own anything; the controls live as long as the form that App holds.
    TForm* Form = nullptr;
    CountingPanel* Outer = nullptr;
    CountingPanel* Inner = nullptr;
    CountingPanel* Corner = nullptr;
    TLabel* Label = nullptr;
};

TEST_F(PaintCycleTest, OpaqueChildrenAreLeftOutOfWhatIsBeneathThem)
{
    // The whole form, a piece across the edge of Outer and Inner, a piece around Corner, and a
    // column one pixel wide.
    const TRect dirtyRects[] = {{0, 0, 120, 90}, {5, 5, 60, 40}, {80, 50, 120, 90}, {50, 0, 51, 90}};
    for (const TRect& dirty : dirtyRects) {
        Repaint(dirty);
        const long long area = static_cast<long long>(dirty.Width()) * dirty.Height();
        // For {80, 50, 120, 90} the area is 1600. Corner takes 900, Inner its 900 less the 400
        // under Corner, and Outer the remaining 200. Painting something twice would raise the sum,
        // and leaving something out would lower it.
        EXPECT_EQ(Painted(), area) << "each pixel of " << dirty.Left << "," << dirty.Top << "," << dirty.Right << ","
                                   << dirty.Bottom << " is painted by one panel";
    }
    // A transparent label leaves what is under it to its parent.
    Repaint(Label->RectInForm());
    // The label covers 40 by 12 pixels well inside Inner and away from Corner, so Inner paints
    // exactly 480 and Outer none.
    EXPECT_EQ(Inner->Painted, static_cast<long long>(Label->Width()) * Label->Height());
    EXPECT_EQ(Outer->Painted, 0);

    // The reference path paints every panel in full under the dirty rectangle.
    Form->SetChildClipping(TChildClipping::ccOverdraw);
    Repaint(Form->ClientRect());
    // Without clipping the panels paint 10800, 7000 and 900 pixels, 18700 in total for a form of
    // 10800.
    EXPECT_EQ(Outer->Painted, 120 * 90);
    EXPECT_EQ(Inner->Painted, 100 * 70);
    EXPECT_EQ(Corner->Painted, 30 * 30);
}

// A memo repaints only the rows that changed, and what it shows then is what a
// new memo with the same lines shows, also when a changed line no longer fits.
TEST_F(PaintCycleTest, AMemoShowsAfterChangedLinesWhatANewMemoShows)
{
    auto* memo = new TMemo(Form);
    memo->SetParent(Inner);
    memo->SetBounds(4, 4, 90, 60);
    memo->Lines().SetText("one\ntwo\nthree\n");
    App->ProcessMessages();
    // The cast holds because the fixture's application runs on the headless backend; the window's
    // Screen is what has been presented.
    auto* window = static_cast<THeadlessWindow*>(Form->NativeWindow());
    const struct {
        int Line;
        const char* Text;
        const char* Why;
    } changes[] = {
        {1, "two!", "a line that still fits"},
        {0, "a line much too long for the memo", "a line that now wraps"},
        {0, "one", "and fits again"},
    };
    for (const auto& c : changes) {
        memo->Lines().SetStrings(c.Line, c.Text);
        App->ProcessMessages();
        // The pixels are copied, because the new memo is about to be painted over the same place.
        const std::vector<std::uint32_t> shown = window->Screen.Pixels();
        // Same parent and same bounds, so the new memo covers the old one exactly and the two
        // screens can be compared whole.
        auto* fresh = new TMemo(Form);
        fresh->SetParent(Inner);
        fresh->SetBounds(4, 4, 90, 60);
        fresh->Lines().Assign(memo->Lines());
        App->ProcessMessages();
        // The vectors are compared inside EXPECT_TRUE so that a failure doesn't print two whole
        // screens.
        EXPECT_TRUE(shown == window->Screen.Pixels()) << c.Why;
        // Removing the new memo uncovers the old one, and the messages handled next let it be
        // repainted before the following change.
        delete fresh;
        App->ProcessMessages();
    }
}

// --- Every page of the about window ---------------------------------------------

class AboutPaintTest : public AboutWindowTest {
protected:
    // Paints r after covering the frame with a colour no page uses, so that a
    // pixel the paint misses shows.
    std::vector<std::uint32_t> PaintFresh(const TRect& r, TChildClipping clipping)
    {
        AboutWindow->SetChildClipping(clipping);
        TCanvas& canvas = AboutWindow->Canvas();
        // The style is set along with the colour, so the fill doesn't depend on the brush an
        // earlier paint left in the canvas.
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.Brush.Color = RGBColor(0x13, 0x57, 0x9B);
        canvas.FillRect(AboutWindow->ClientRect());
        // The rest of the frame keeps the fill colour, so a path that paints outside r where the
        // other doesn't is found too.
        AboutWindow->InvalidateRect(r);
        AboutWindow->PaintPending();
        return AboutWindow->Frame().Pixels();
    }
    void ExpectSameAsReference(const std::string& page)
    {
        const int w = AboutWindow->ClientWidth(), h = AboutWindow->ClientHeight();
        // The whole window, a piece that cuts through controls at uneven positions, a strip three
        // rows high and a column one pixel wide.
        const TRect rects[] = {{0, 0, w, h}, {37, 101, 301, 420}, {0, h / 2, w, h / 2 + 3}, {w / 2, 0, w / 2 + 1, h}};
        for (const TRect& r : rects) {
            const std::vector<std::uint32_t> reference = PaintFresh(r, TChildClipping::ccOverdraw);
            const std::vector<std::uint32_t> clipped = PaintFresh(r, TChildClipping::ccClip);
            // differing++ == 0 holds just at the first mismatch, so first keeps that index while
            // the count goes on.
            int differing = 0, first = -1;
            for (size_t i = 0; i < reference.size(); ++i)
                if (reference[i] != clipped[i] && differing++ == 0)
                    first = static_cast<int>(i);
            // Without a difference first is still -1 and must not be used as an index. That holds
            // because the message after EXPECT_EQ is evaluated only on failure. An index i stands
            // for column i % w and row i / w.
            EXPECT_EQ(differing, 0) << page << ", dirty " << r.Left << "," << r.Top << "," << r.Right << ","
                                    << r.Bottom << ": first at " << first % w << "," << first / w << " expected "
                                    << Hex(reference[static_cast<size_t>(first)]) << " got "
                                    << Hex(clipped[static_cast<size_t>(first)]);
        }
    }
};

TEST_F(AboutPaintTest, EveryPageLooksTheSameWithChildClipping)
{
    for (int page = 0; page < AboutWindow->Notebook1->PageCount(); ++page) {
        AboutWindow->Notebook1->SetPageIndex(page);
        // The page change is handled completely before the two paints are compared, so both see
        // the same state.
        App->ProcessMessages();
        ExpectSameAsReference("page " + std::to_string(page));
    }
    // The pages of Notebook2 are compared while the help page is the one showing.
    AboutWindow->Notebook1->SetPageIndex(PageHelp);
    for (int help = 0; help < AboutWindow->Notebook2->PageCount(); ++help) {
        AboutWindow->Notebook2->SetPageIndex(help);
        App->ProcessMessages();
        ExpectSameAsReference("help page " + std::to_string(help));
    }
}

// --- The CPU page's tick ---------------------------------------------------------

// The about window over four processors whose /proc/stat text and clock the test
// sets.
class CpuTickPaintTest : public AboutPaintTest {
protected:
    void SetUp() override
    {
        // The source calls these lambdas for its text and time, so a test changes what it reports
        // just by assigning Text and Now.
        auto source = std::make_unique<PerformanceDataSource>([this] { return Text; }, [this] { return Now; }, 100);
        GetRegistrySource(HKEY_PERFORMANCE_DATA);
        Live = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(source));
        // The source and its text must be in place before the base class creates the window, so
        // that the window's readings come from the fixture from the start.
        Text = Stat({0, 0, 0, 0});
        AboutPaintTest::SetUp();
        AboutWindow->Notebook1->SetPageIndex(PageCpuUsage);
        App->ProcessMessages();
    }
    void TearDown() override
    {
        // The window goes first, while its source still exists. Then the earlier source is put
        // back, which also drops the lambdas that point into this fixture.
        AboutPaintTest::TearDown();
        SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(Live));
    }
    // Each processor's busy ticks so far, out of 100 a second.
    std::string Stat(std::initializer_list<int> busy)
    {
        std::string text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
        int n = 0;
        for (int b : busy) {
            // Busy and idle ticks add up to Second * 100, so every second accounts for exactly 100
            // ticks. At second 11 with 50 busy ticks the idle field is 1050.
            text += "cpu" + std::to_string(n) + " " + std::to_string(b) + " 0 0 " + std::to_string(Second * 100 - b) +
                    " 0 0 0 0 0 0\n";
            ++n;
        }
        return text;
    }
    // Second has to advance first, since both At and Stat use it. The busy figures are totals, not
    // changes: 50 followed by 100 means 50 % in both seconds. The timer handler is called
    // directly, so the test needs no real waiting.
    void Tick(std::initializer_list<int> busy)
    {
        ++Second;
        Now = At(Second);
        Text = Stat(busy);
        AboutWindow->Timer2Timer(AboutWindow);
        AboutWindow->PaintPending();
    }

    std::string Text;
    int Second = 10;
    SYSTEMTIME Now = At(10);
    // The source that was installed before the test, kept to be put back in TearDown.
    std::unique_ptr<RegistrySource> Live;
};

TEST_F(CpuTickPaintTest, OnlyTheRowsWhoseFiguresChangedArePaintedAndPresented)
{
    TMemo* memo = AboutWindow->CPUUsageMemo;
    // The row height is measured with the memo's own font, so the expected rectangles follow
    // whatever font is in use.
    TCanvas measure;
    measure.Font = memo->Font();
    const int rowHeight = measure.Metrics().Height;
    const TRect memoRect = memo->RectInForm();

    // Processors 2 and 4 (rows 2 and 4) get busy; 1 and 3 stay idle.
    Tick({0, 50, 0, 25});
    // The idle field went from 1000 to 1050 while 100 ticks passed, hence 50 %. Processors are
    // numbered from 1 here and from 0 in the text.
    EXPECT_EQ(memo->Lines()[2], "  CPU 2 -  50.00%");
    // A copy, because the later ticks replace the list and the second one is compared with it.
    const std::vector<TRect> presented = Window()->LastPresented;
    ASSERT_EQ(presented.size(), 2u);
    for (const TRect& r : presented) {
        EXPECT_EQ(r.Height(), rowHeight);
        // A rectangle that equals its own intersection with the memo lies wholly inside it.
        EXPECT_EQ(r.Intersect(memoRect), r) << "inside the memo";
    }
    EXPECT_EQ(presented[1].Top - presented[0].Top, 2 * rowHeight) << "rows 2 and 4";

    // What the tick left on the screen is what a full repaint gives.
    const std::vector<std::uint32_t> afterTick = Window()->Screen.Pixels();
    AboutWindow->InvalidateRect(AboutWindow->ClientRect());
    AboutWindow->PaintPending();
    EXPECT_TRUE(afterTick == Window()->Screen.Pixels());

    // Processor 2 stays at 50 %, processor 4 goes idle: one row.
    Tick({0, 100, 0, 25});
    ASSERT_EQ(Window()->LastPresented.size(), 1u);
    // Processor 4's total stays at 25, so it falls from 25 % to 0 and its row is the one presented
    // again.
    EXPECT_EQ(Window()->LastPresented[0].Top, presented[1].Top);
    // Figures that did not change paint nothing.
    const int presents = Window()->Presents;
    Tick({0, 150, 0, 25});
    EXPECT_EQ(Window()->Presents, presents) << "nothing changed, nothing presented";
}

} // namespace
