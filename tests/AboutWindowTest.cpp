/*
 * Drives the about window through a headless application and checks what a user would see:
 * rectangles, pixels, page titles, pictures, memo lines and reported errors. Tests on the fixture
 * begin with the window shown on a 1920 by 1080 screen, while the placement and creation tests
 * build the application themselves in the same order: sampler start, application, form, and at the
 * end a cleared global and sampler stop. Timers are stepped by advancing the backend's clock and
 * then processing messages. The form description tests feed text straight to the parser and
 * builder, and some tests swap the performance data source to provoke or control CPU samples.
 */
#include "tests/AboutTestSupport.h"

#include <cstdlib>

#include "platform/vcl/Application.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Hints.h"
#include "platform/win32/EmbeddedResources.h"
#include "platform/win32/Registry.h"
#include "platform/win32/PerfData.h"
#include "tests/CpuTestSupport.h"
#include "tests/ScopeExit.h"

namespace {

// Written as 0xRRGGBB, the order in which Hex prints a screen pixel, so that expected and actual
// values compare as text.
constexpr std::uint32_t Black = 0x000000, Grey = 0xC7C3CB, Blue = 0x2424BA, White = 0xFFFFFF;

// One control of the frame with its rectangle in form coordinates. For a Covered row only the
// rectangle is checked, so its Colour has no effect.
struct FrameCase {
    const char* Name;
    TRect Rect; // x, y, w, h
    std::uint32_t Colour;
    bool Covered; // containers whose own colour never shows
};

// Takes a width and a height, not a right and bottom edge: R(382, 2, 46, 6) ends at x 428 and y 8.
TRect R(int x, int y, int w, int h) { return TRect::FromBounds(x, y, w, h); }

// The rows must add up to the 430 by 568 form. From each edge come a 2-pixel line, a 6-pixel band
// and another 2-pixel line, leaving 410 by 548 at 10,10. Down that area run 38 for the title
// strip, 468 for the pages and 42 for the foot, together 548; across the title strip run 38, 38,
// 258, 38 and 38, together 410. Changing one size means changing its neighbours here too.
const FrameCase kFrame[] = {
    {"Panel1", R(0, 0, 430, 568), 0, true},       {"Panel3", R(0, 0, 430, 2), Black, false},
    {"Panel5", R(0, 566, 430, 2), Black, false},  {"Panel2", R(0, 2, 2, 564), Black, false},
    {"Panel4", R(428, 2, 2, 564), Black, false},  {"Panel15", R(2, 2, 426, 564), 0, true},
    {"Panel14", R(2, 2, 426, 6), Grey, false},    {"Panel20", R(2, 2, 46, 6), Grey, false},
    {"Panel21", R(46, 2, 2, 6), Black, false},    {"Panel24", R(382, 2, 46, 6), Grey, false},
    {"Panel25", R(382, 2, 2, 6), Black, false},   {"Panel13", R(2, 560, 426, 6), Grey, false},
    {"Panel22", R(2, 560, 46, 6), Grey, false},   {"Panel23", R(46, 560, 2, 6), Black, false},
    {"Panel26", R(382, 560, 46, 6), Grey, false}, {"Panel27", R(382, 560, 2, 6), Black, false},
    {"Panel11", R(2, 8, 6, 552), Grey, false},    {"Panel34", R(2, 8, 6, 40), Grey, false},
    {"Panel35", R(2, 46, 6, 2), Black, false},    {"Panel28", R(2, 516, 6, 44), Grey, false},
    {"Panel29", R(2, 516, 6, 2), Black, false},   {"Panel12", R(422, 8, 6, 552), Grey, false},
    {"Panel32", R(422, 8, 6, 40), Grey, false},   {"Panel33", R(422, 46, 6, 2), Black, false},
    {"Panel30", R(422, 516, 6, 44), Grey, false}, {"Panel31", R(422, 516, 6, 2), Black, false},
    {"Panel6", R(8, 8, 414, 552), 0, true},       {"Panel8", R(8, 8, 414, 2), Black, false},
    {"Panel10", R(8, 558, 414, 2), Black, false}, {"Panel7", R(8, 10, 2, 548), Black, false},
    {"Panel9", R(420, 10, 2, 548), Black, false}, {"Panel16", R(10, 10, 410, 548), 0, true},
    {"Panel17", R(10, 10, 410, 38), Blue, true}, {"Panel18", R(10, 46, 410, 2), Black, false},
    {"Panel37", R(10, 48, 410, 510), 0, true},    {"Notebook1", R(10, 48, 410, 468), White, false},
    {"Panel36", R(10, 516, 410, 42), White, false}, {"Panel39", R(10, 516, 410, 2), Black, false},
    {"ImgClose", R(10, 10, 38, 36), 0, true},     {"ImgHelp", R(48, 10, 38, 36), 0, true},
    {"Panel19", R(86, 10, 258, 36), Blue, false}, {"ImgDown", R(344, 10, 38, 36), 0, true},
    {"ImgUp", R(382, 10, 38, 36), 0, true},
};

// A pixel of r that no child covers: the strips' own pixels are checked at
// their first row and column past any notch.
TPoint ProbeFor(const FrameCase& c)
{
    const TRect& r = c.Rect;
    // A std::string makes the comparisons below compare text; on the plain pointers they would
    // compare addresses.
    std::string name = c.Name;
    // The band holders' own colour shows beside their notches.
    if (name == "Panel20" || name == "Panel22") return {r.Left + 10, r.Top + 3};
    // These holders have their notch at the left end, so the probe is measured from the right:
    // Panel24 ends at 428, which gives x 418, clear of the notch at 382 and 383.
    if (name == "Panel24" || name == "Panel26") return {r.Right - 10, r.Top + 3};
    // The long bands are covered at both ends by their holders, so only the middle shows the band
    // itself: x 215 lies between the holders that end at 48 and begin at 382.
    if (name == "Panel14" || name == "Panel13") return {r.Left + r.Width() / 2, r.Top + 3};
    if (name == "Panel34" || name == "Panel32") return {r.Left + 3, r.Top + 10};
    // The lower holders have the notch at their top, 516 and 517, so the probe is taken 10 above
    // the bottom edge, at y 550.
    if (name == "Panel28" || name == "Panel30") return {r.Left + 3, r.Bottom - 10};
    if (name == "Panel11" || name == "Panel12") return {r.Left + 3, r.Top + r.Height() / 2};
    if (name == "Panel17") return {r.Left + 80, r.Top + 37}; // only the black line covers its bottom
    // Twenty rows down is y 536, below the black line Panel39 that covers the panel's first two
    // rows.
    if (name == "Panel36") return {r.Left + 3, r.Top + 20};
    // The panel carries the page title as its caption, so the probe stays near the corner instead
    // of in the middle.
    if (name == "Panel19") return {r.Left + 3, r.Top + 3};
    // Also works for the 2-pixel lines: half of 2 is 1, which picks the second of their two rows
    // or columns.
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

} // namespace

TEST_F(AboutWindowTest, FrameRectanglesAndColoursMatchTheTable)
{
    for (const FrameCase& c : kFrame) {
        auto* control = dynamic_cast<TControl*>(AboutWindow->FindComponent(c.Name));
        // An assertion and not an expectation, because the pointer is used right below. It catches
        // a missing component as well as one that is not a control.
        ASSERT_NE(control, nullptr) << c.Name;
        TRect got = control->RectInForm();
        EXPECT_EQ(got, c.Rect) << c.Name << ": expected " << c.Rect.Left << "," << c.Rect.Top << " "
                               << c.Rect.Width() << "x" << c.Rect.Height() << ", got " << got.Left << "," << got.Top
                               << " " << got.Width() << "x" << got.Height();
        if (c.Covered)
            continue;
        TPoint p = ProbeFor(c);
        EXPECT_EQ(Hex(ScreenPixel(p.X, p.Y)), Hex(c.Colour)) << c.Name << " at " << p.X << "," << p.Y;
    }
}

TEST_F(AboutWindowTest, NotchesSitWhereTheBandsMeetTheLines)
{
    // Top and bottom bands: black at x 46..47 and 382..383, grey just outside.
    for (int y : {2, 7, 560, 565}) {
        // The rows tried are the first and last of each 6-pixel band, 2 and 7 at the top and 560
        // and 565 at the bottom, so a notch that stops short of the band's edge is noticed.
        EXPECT_EQ(Hex(ScreenPixel(45, y)), Hex(Grey)) << y;
        EXPECT_EQ(Hex(ScreenPixel(46, y)), Hex(Black)) << y;
        EXPECT_EQ(Hex(ScreenPixel(47, y)), Hex(Black)) << y;
        EXPECT_EQ(Hex(ScreenPixel(48, y)), Hex(Grey)) << y;
        EXPECT_EQ(Hex(ScreenPixel(381, y)), Hex(Grey)) << y;
        EXPECT_EQ(Hex(ScreenPixel(382, y)), Hex(Black)) << y;
        EXPECT_EQ(Hex(ScreenPixel(384, y)), Hex(Grey)) << y;
    }
    // Side bands: black at y 46..47 and 516..517.
    for (int x : {2, 7, 422, 427}) {
        // The same idea turned sideways: columns 2 and 7 are the outer ones of the left band, 422
        // and 427 those of the right band.
        EXPECT_EQ(Hex(ScreenPixel(x, 45)), Hex(Grey)) << x;
        EXPECT_EQ(Hex(ScreenPixel(x, 46)), Hex(Black)) << x;
        EXPECT_EQ(Hex(ScreenPixel(x, 47)), Hex(Black)) << x;
        EXPECT_EQ(Hex(ScreenPixel(x, 48)), Hex(Grey)) << x;
        EXPECT_EQ(Hex(ScreenPixel(x, 516)), Hex(Black)) << x;
        EXPECT_EQ(Hex(ScreenPixel(x, 518)), Hex(Grey)) << x;
    }
}

TEST(AboutWindowPlacement, CentresEachHalfSeparatelyWithoutClamping)
{
    struct Case {
        // Left is W / 2 - 215 and Top is H / 2 - 284, each half cut to a whole number first. For
        // 1366 by 768 that is 683 - 215 = 468 and 384 - 284 = 100.
        int W, H, Left, Top;
    } cases[] = {{1920, 1080, 745, 256}, {1366, 768, 468, 100}, {800, 600, 185, 16}, {400, 500, -15, -34},
                 // Halves on their own: 214 - 215 and 240 - 284, where (429 - 430) / 2 and
                 // (481 - 568) / 2 would give 0 and -43.
                 {429, 481, -1, -44}};
    for (const Case& c : cases) {
        auto backend = std::make_unique<THeadlessBackend>();
        backend->SetScreenSize(c.W, c.H);
        // Taken before the backend is moved into the application, which owns it from then on; the
        // pointer is used only inside the block below.
        THeadlessBackend* b = backend.get();
        CpuUsageUnitStart();
        {
            THeadlessApplication app(std::move(backend));
            app.CreateForm(AboutWindow);
            // The form is created but not shown here, so negative positions stay as centred. Show
            // is what moves the top onto the work area, which the next test covers.
            EXPECT_EQ(AboutWindow->Left(), c.Left) << c.W << "x" << c.H;
            EXPECT_EQ(AboutWindow->Top(), c.Top) << c.W << "x" << c.H;
            EXPECT_EQ(AboutWindow->Width(), 430);
            EXPECT_EQ(AboutWindow->Height(), 568);
            ASSERT_EQ(b->Windows().size(), 1u);
            EXPECT_EQ(b->Windows()[0]->Bounds(), TRect::FromBounds(c.Left, c.Top, 430, 568));
            EXPECT_TRUE(b->Windows()[0]->Params.Borderless);
            EXPECT_TRUE(b->Windows()[0]->Params.StayOnTop);
        }
        // Comes after the block so that the application is gone before the global is cleared and
        // the sampler stops; the next case then starts afresh.
        AboutWindow = nullptr;
        CpuUsageUnitStop();
    }
}

// The window shows with its top on the work area where the centring put it
// above: a window taller than the screen keeps its title bar within reach.
TEST(AboutWindowPlacement, ShowsWithTheTitleBarOnTheWorkArea)
{
    struct Case {
        int W, H;
        // Given by its edges, left, top, right and bottom. An empty one behaves like the whole
        // screen in these cases: the centred top of -44 becomes 0.
        TRect Work;
        // Only Top is ever corrected. In the last case the work area begins at x 1000, yet the
        // window stays at its centred 785.
        int Left, Top;
    } cases[] = {
        {640, 480, {}, 105, 0},                      // centred at 105, -44
        {640, 480, {0, 30, 640, 480}, 105, 30},      // a panel along the top
        {429, 481, {}, -1, 0},                       // only the top moves
        {1366, 768, {0, 24, 1366, 728}, 468, 100},   // it fits: as centred
        {2000, 1200, {1000, 0, 2000, 1160}, 785, 316},  // a panel at the left: as centred
    };
    for (const Case& c : cases) {
        auto backend = std::make_unique<THeadlessBackend>();
        backend->SetScreenSize(c.W, c.H);
        backend->SetWorkArea(c.Work);
        THeadlessBackend* b = backend.get();
        CpuUsageUnitStart();
        {
            THeadlessApplication app(std::move(backend));
            app.CreateForm(AboutWindow);
            AboutWindow->Show();
            EXPECT_EQ(AboutWindow->Left(), c.Left) << c.W << "x" << c.H;
            EXPECT_EQ(AboutWindow->Top(), c.Top) << c.W << "x" << c.H;
            ASSERT_EQ(b->Windows().size(), 1u);
            EXPECT_EQ(b->Windows()[0]->Bounds(), TRect::FromBounds(c.Left, c.Top, 430, 568));
        }
        AboutWindow = nullptr;
        CpuUsageUnitStop();
    }
}

// The backend hears the main window's size before the creation handler asks
// for the screen's, so that the scale it picks by that size is the one the
// centring divides by; the docked windows made later tell it nothing.
TEST(AboutWindowPlacement, TheBackendHearsTheWindowSizeBeforeTheScreenIsAskedFor)
{
    class FittingBackend : public THeadlessBackend {
    public:
        std::vector<TSize> Told;
        bool ScreenAsked = false, ToldFirst = false;
        void FitMainWindow(TSize size) override
        {
            Told.push_back(size);
            // Captures the order at the moment of the call: it is true only if ScreenSize has not
            // been asked before this. A later second call would overwrite it, which is why the
            // test also demands exactly one entry in Told.
            ToldFirst = !ScreenAsked;
        }
        TSize ScreenSize() override
        {
            ScreenAsked = true;
            // The real size is still passed on, so the creation handler centres as usual while
            // being observed.
            return THeadlessBackend::ScreenSize();
        }
    };
    auto backend = std::make_unique<FittingBackend>();
    FittingBackend* b = backend.get();
    CpuUsageUnitStart();
    {
        THeadlessApplication app(std::move(backend));
        app.CreateForm(AboutWindow);
        ASSERT_EQ(b->Told.size(), 1u);
        EXPECT_EQ(b->Told[0], TSize({430, 568}));
        EXPECT_TRUE(b->ToldFirst);
        // Without this check ToldFirst would also hold if the screen size were never asked for,
        // and the order would be unproven.
        EXPECT_TRUE(b->ScreenAsked);
    }
    AboutWindow = nullptr;
    CpuUsageUnitStop();
}

TEST_F(AboutWindowTest, StartsOnTheWelcomePageWithRaisedPictures)
{
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 0);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Welcome to 1990");
    EXPECT_FALSE(AboutWindow->Timer2->Enabled());
    EXPECT_EQ(AboutWindow->Notebook2->PageIndex(), 0);
    // The raised pictures are copies of the store's, not the pressed ones.
    EXPECT_EQ(AboutWindow->ImgUp->Picture().Pixels().Pixels(), AboutWindow->ImgUpA->Picture().Pixels().Pixels());
    // Guards the comparison above: if the raised and pressed pictures were equal, a match with the
    // raised one would say nothing.
    EXPECT_NE(AboutWindow->ImgUp->Picture().Pixels().Pixels(), AboutWindow->ImgUpB->Picture().Pixels().Pixels());
    EXPECT_EQ(AboutWindow->Img1990->Picture().Pixels().Pixels(), AboutWindow->Img1990Up->Picture().Pixels().Pixels());
    // The CPU page already holds one line per processor under an empty first line.
    const int n = CountProcessors();
    // The processor count comes from the machine running the test, so the expected number of lines
    // is derived from it instead of fixed.
    ASSERT_EQ(AboutWindow->CPUUsageMemo->Lines().Count(), n + 1);
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[0], "");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The percentage after it depends on the machine's load and is left out.
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[1].rfind("  CPU 1 - ", 0), 0u);
    EXPECT_EQ(AboutWindow->LblProcessorCount->Caption(),
              "There are " + std::to_string(n) + " processors in your system");
}

namespace {

// Indexed by the page index of Notebook1. Entry 7 is the help page, whose title is built from the
// selected page of Notebook2; the text here holds while that is its first page.
const char* const kCaptions[] = {"Welcome to 1990", "About Quillmere", "CPU Usage", "Misc System", "Bit Set",
                                 "Slide", "Tetris", "No Help", "File Association"};

} // namespace

TEST_F(AboutWindowTest, StepPicturesWalkAllPagesAndWrap)
{
    // Up from 0 to 8 and round to 0; the help page reads "No Help".
    for (int step = 1; step <= 9; ++step) {
        ClickOn(AboutWindow->ImgUp);
        // Nine pages, so step 9 gives 0 and checks the wrap from the last page to the first.
        int expected = step % 9;
        EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), expected);
        EXPECT_EQ(AboutWindow->Panel19->Caption(), kCaptions[expected]) << "step " << step;
        // Page 2 is the CPU page, the one page on which the sampling timer may run.
        EXPECT_EQ(AboutWindow->Timer2->Enabled(), expected == 2);
    }
    // Down from 0 wraps to 8, then 7 reads "No Help".
    ClickOn(AboutWindow->ImgDown);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 8);
    ClickOn(AboutWindow->ImgDown);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "No Help");
}

TEST_F(AboutWindowTest, TagsDecideTheTarget)
{
    // A picture that belongs to no form: the handler is called directly with it as the sender, so
    // any tag can be tried without a matching control in the window.
    TImage probe(nullptr);
    struct Case {
        // Tags 0 and 3 name the target page itself, 10 steps down and 11 steps up, both wrapping:
        // from 0 down to 8 and from 8 up to 0. Tags 12 and 500 leave page 4 where it is, as -1 and
        // 9 leave page 0.
        int Start, Tag, Expected;
    } cases[] = {{3, 0, 0}, {0, 3, 3}, {0, -1, 0}, {0, 9, 0}, {4, 10, 3}, {4, 11, 5},
                 {4, 12, 4}, {4, 500, 4}, {8, 11, 0}, {0, 10, 8}};
    for (const Case& c : cases) {
        AboutWindow->Notebook1->SetPageIndex(c.Start);
        probe.SetTag(c.Tag);
        AboutWindow->ChangeNotebookPageClick(&probe);
        EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), c.Expected) << "from " << c.Start << " tag " << c.Tag;
    }
    // A sender that is not a picture does nothing.
    TPanel panel(nullptr);
    // On a picture tag 0 would lead to page 0, so staying on page 5 shows that the sender's class
    // was decisive, not its tag.
    panel.SetTag(0);
    AboutWindow->Notebook1->SetPageIndex(5);
    AboutWindow->ChangeNotebookPageClick(&panel);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 5);
}

TEST_F(AboutWindowTest, TabPicturesJumpAndTheShownTabChangesNothing)
{
    ClickOn(AboutWindow->ImgCPUUsage);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "CPU Usage");
    EXPECT_TRUE(AboutWindow->Timer2->Enabled());
    // Clicking the same tab again neither changes the page nor rewrites the title.
    AboutWindow->Panel19->SetCaption("marker");
    ClickOn(AboutWindow->ImgCPUUsage);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "marker");
    ClickOn(AboutWindow->ImgMiscSystem);
    // Leaving the CPU page by a tab must stop the timer just as stepping away does.
    EXPECT_FALSE(AboutWindow->Timer2->Enabled());
    ClickOn(AboutWindow->ImageAbout);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "About Quillmere");
    ClickOn(AboutWindow->Img1990);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Welcome to 1990");
}

TEST_F(AboutWindowTest, WelcomeIconsJumpToTheToys)
{
    auto* slide = dynamic_cast<TControl*>(AboutWindow->FindComponent("Image9"));
    auto* bits = dynamic_cast<TControl*>(AboutWindow->FindComponent("Image11"));
    ClickOn(slide);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Slide");
    // The icons sit on the welcome page and ClickOn works by coordinates, so that page has to be
    // in front again before the second icon can be hit.
    ClickOn(AboutWindow->Img1990);
    ClickOn(bits);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Bit Set");
}

TEST_F(AboutWindowTest, PressShowsThePressedPictureUntilRelease)
{
    TImage* up = AboutWindow->ImgUp;
    TRect r = up->RectInForm();
    // These refer to the hidden store pictures, which no click in this test alters. ImgUp's own
    // picture is fetched anew for each check because it is swapped on press and release.
    const auto& raised = AboutWindow->ImgUpA->Picture().Pixels().Pixels();
    const auto& pressed = AboutWindow->ImgUpB->Picture().Pixels().Pixels();

    // Right button: pressed look until release, nothing else.
    Press(r.Left + 5, r.Top + 5, TMouseButton::mbRight);
    EXPECT_EQ(up->Picture().Pixels().Pixels(), pressed);
    Release(r.Left + 5, r.Top + 5, TMouseButton::mbRight);
    EXPECT_EQ(up->Picture().Pixels().Pixels(), raised);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 0);

    // Press, move off, release elsewhere: raised again, no step.
    Press(r.Left + 5, r.Top + 5);
    // The point 200,300 lies in the page area, well outside ImgUp, so the release does not
    // complete a click; the picture must be raised again all the same.
    Move(200, 300);
    Release(200, 300);
    EXPECT_EQ(up->Picture().Pixels().Pixels(), raised);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 0);

    // The pressed picture shows on screen while held.
    Press(r.Left + 5, r.Top + 5);
    // Pixels are stored row by row, 38 to a row, so the middle pixel at column 19 and row 18 has
    // index 18 * 38 + 19 = 703. Reading the screen proves that the swap was painted, not just
    // assigned.
    EXPECT_EQ(ScreenPixel(r.Left + 19, r.Top + 18), pressed[18 * 38 + 19]);
    Release(r.Left + 5, r.Top + 5);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 1);
}

TEST_F(AboutWindowTest, DoubleClickStepsOnePage)
{
    TRect r = AboutWindow->ImgUp->RectInForm();
    Press(r.Left + 5, r.Top + 5);
    Release(r.Left + 5, r.Top + 5);
    // The second press arrives marked as a double click. It must not count as another click, so
    // the page ends at 1 and not at 2.
    Press(r.Left + 5, r.Top + 5, TMouseButton::mbLeft, 2);
    Release(r.Left + 5, r.Top + 5);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 1);
}

TEST_F(AboutWindowTest, FourClicksAFewTenthsApartStepTwoPages)
{
    // Clicks 1 and 3 are clicks, 2 and 4 the second presses of double clicks.
    TRect r = AboutWindow->ImgUp->RectInForm();
    for (int i = 0; i < 4; ++i) {
        // The click count is given as 0, so the pairing has to come from the 300 advanced between
        // presses and not from the event itself. Four presses then yield two steps.
        Press(r.Left + 5, r.Top + 5, TMouseButton::mbLeft, 0);
        Release(r.Left + 5, r.Top + 5);
        Backend->Advance(300);
    }
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 2);
}

TEST_F(AboutWindowTest, HelpTitleFollowsTheSelectedHelpPage)
{
    ClickOn(AboutWindow->ImgHelp);
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 7);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "No Help");
    // Stepping onto the help page from either side reads the selected help page.
    AboutWindow->Notebook2->Page(2)->SetCaption("Setup");
    AboutWindow->Notebook2->SetPageIndex(2);
    // Up and down again leaves page 7 for 8 and returns from above; the later pair goes to 6 and
    // returns from below. Both ways must rebuild the title.
    ClickOn(AboutWindow->ImgUp);
    ClickOn(AboutWindow->ImgDown);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Setup Help");
    ClickOn(AboutWindow->ImgDown);
    ClickOn(AboutWindow->ImgUp);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Setup Help");
    // Stepping through the main pages must not reset which help page is selected.
    EXPECT_EQ(AboutWindow->Notebook2->PageIndex(), 2);
}

TEST_F(AboutWindowTest, Timer2FollowsTheCpuPageAndRewritesItsLines)
{
    ClickOn(AboutWindow->ImgCPUUsage);
    // A text the sampler never writes, so that the next rewrite of the line can be seen.
    AboutWindow->CPUUsageMemo->Lines().SetStrings(1, "stale");
    // The timer's interval is 500: after 499 the stale text must still stand, and the single unit
    // that follows brings the tick.
    Backend->Advance(499);
    App->ProcessMessages();
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[1], "stale");
    Backend->Advance(1);
    App->ProcessMessages();
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[1].rfind("  CPU 1 - ", 0), 0u);
    // Leaving the page freezes the lines.
    ClickOn(AboutWindow->ImgMiscSystem);
    AboutWindow->CPUUsageMemo->Lines().SetStrings(1, "frozen");
    // Long enough for four ticks, had the timer still been running.
    Backend->Advance(2000);
    App->ProcessMessages();
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[1], "frozen");
}

TEST_F(AboutWindowTest, TitlePanelStartsAMoveForTheLeftButtonOnly)
{
    TRect r = AboutWindow->Panel19->RectInForm();
    Press(r.Left + 20, r.Top + 10, TMouseButton::mbRight);
    Release(r.Left + 20, r.Top + 10, TMouseButton::mbRight);
    EXPECT_EQ(Window()->SystemMoves, 0);
    Press(r.Left + 20, r.Top + 10);
    EXPECT_EQ(Window()->SystemMoves, 1);
    // The system carries on the move from the press, so the form must not keep the mouse captured
    // while waiting for a release.
    EXPECT_FALSE(Window()->Captured);
    Release(r.Left + 20, r.Top + 10);
    // Where the move leaves the window is where the form then is.
    Send(NativeEvents::Moved(100, 50));
    App->ProcessMessages();
    EXPECT_EQ(AboutWindow->Left(), 100);
    EXPECT_EQ(AboutWindow->Top(), 50);
    EXPECT_EQ(AboutWindow->ImgUp->ClientToScreen({0, 0}), (TPoint{100 + 382, 50 + 10}));
}

TEST_F(AboutWindowTest, NoHintEverShows)
{
    // The pictures carry hints, but the form's ShowHint is off for all of them.
    for (TControl* c : {static_cast<TControl*>(AboutWindow->ImgClose), static_cast<TControl*>(AboutWindow->ImgUp)}) {
        // Without a hint text no hint could appear in any case, and the check below would prove
        // nothing.
        ASSERT_FALSE(c->Hint().empty());
        TRect r = c->RectInForm();
        Move(r.Left + 3, r.Top + 3);
        Backend->Advance(3000);
        App->ProcessMessages();
        EXPECT_EQ(Hints::Window(), nullptr) << c->Name();
    }
}

TEST_F(AboutWindowTest, CloseTheWindowEndsTheApplication)
{
    ClickOn(AboutWindow->ImgClose);
    EXPECT_TRUE(App->Terminated());
}

TEST_F(AboutWindowTest, PageChangePresentsOnlyTheTitleAndThePage)
{
    long long before = Window()->PresentedPixels;
    ClickOn(AboutWindow->ImgUp);
    long long presented = Window()->PresentedPixels - before;
    // Title panel and page area, plus the up picture's own two swaps.
    const long long most = 258 * 36 + 410 * 468 + 2 * 38 * 36;
    EXPECT_LE(presented, most);
    // The lower limit makes sure that the page really was presented; an unpainted change would
    // satisfy the upper one.
    EXPECT_GT(presented, 410 * 468 / 2);
}

TEST(FormDescriptions, EveryEmbeddedFormParsesAndBrokenOnesNameTheLine)
{
    // The table ends with an entry whose Name is null.
    for (const EmbeddedResource* r = g_EmbeddedResources; r->Name; ++r) {
        if (std::string(r->Type) != "FORM")
            continue;
        std::string text(reinterpret_cast<const char*>(r->Data), r->Size);
        EXPECT_NO_THROW(ParseFormText(text, r->FileName)) << r->FileName;
    }
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"object A: TForm\n  Caption = 'x\nend\n", "f.dfm(2): unterminated string"},
        {"object A: TForm\n  Width = ]\nend\n", "f.dfm(2): unexpected character ']'"},
        {"object A: TForm\n  object B: TPanel\n  end\n", "f.dfm(4): 'end' was expected before the end of the file"},
        {"object A: TForm\n  Caption = 'a' + \nend\n", "f.dfm(3): a string was expected"},
    };
    for (const Case& c : cases) {
        try {
            ParseFormText(c.Text, "f.dfm");
            // Reached only when nothing was thrown; without it a broken description that is
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormError& e) {
            EXPECT_STREQ(e.what(), c.Expected);
        }
    }
}

TEST(FormDescriptions, UnknownClassPropertyOrHandlerIsAnErrorAtItsLine)
{
    CpuUsageUnitStart();
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"object F: TForm\n  object X: TWidget\n  end\nend\n", "f.dfm(2): unknown class TWidget"},
        {"object F: TForm\n  object P: TPanel\n    Colour = clRed\n  end\nend\n",
         "f.dfm(3): unknown property Colour of TPanel"},
        {"object F: TForm\n  OnCreate = Missing\nend\n", "f.dfm(2): unknown handler Missing"},
        {"object F: TForm\n  OnCreate = Move\nend\n", "f.dfm(2): the handler Move does not fit the event OnCreate"},
        {"object F: TForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend\n",
         "f.dfm(3): Align: unknown value 'alMiddle'"},
        {"object F: TPanel\nend\n", "f.dfm(1): the description is of class TPanel, not TForm"},
        // Each class takes its own properties and its bases', no other class's.
        {"object F: TForm\n  object L: TLabel\n    BevelOuter = bvNone\n  end\nend\n",
         "f.dfm(3): unknown property BevelOuter of TLabel"},
        {"object F: TForm\n  object T: TTimer\n    Left = 3\n  end\nend\n", "f.dfm(3): unknown property Left of TTimer"},
        {"object F: TForm\n  BevelWidth = 2\nend\n", "f.dfm(2): unknown property BevelWidth of TForm"},
        {"object F: TForm\n  object C: TControl\n  end\nend\n", "f.dfm(2): unknown class TControl"},
        {"object F: TForm\n  object G: TForm\n  end\nend\n", "f.dfm(2): unknown class TForm"},
        {"object F: TForm\n  object P: TPanel\n    Font.Weight = 3\n  end\nend\n",
         "f.dfm(3): unknown property Font.Weight of TPanel"},
        {"object F: TForm\n  object T: TTimer\n    Interval = 'x'\n  end\nend\n", "f.dfm(3): Interval: a number was expected"},
    };
    THandlerTable handlers;
    THandler move;
    // A registered handler of the mouse kind lets the two handler errors be told apart: Missing is
    // not in the table at all, while Move is found but has the wrong kind for OnCreate.
    move.Type = THandler::Kind::Mouse;
    handlers["Move"] = move;
    for (const Case& c : cases) {
        // A new form for each case, so that components built before an error do not remain for the
        // next description.
        TForm form(nullptr);
        try {
            BuildForm(&form, *ParseFormText(c.Text, "f.dfm"), "f.dfm", handlers);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormError& e) {
            EXPECT_STREQ(e.what(), c.Expected);
        }
    }
    CpuUsageUnitStop();
}

TEST(FormDescriptions, PropertiesComeFromTheClassAndItsBases)
{
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    // The sample mixes properties of a class with inherited ones: Tag is taken by the form and by
    // the timer, and the label adds its own Transparent to the position, caption and font.
    const char* text = R"(object F: TForm
  Tag = 5
  Font.Height = -20
  KeyPreview = True
  object T: TTimer
    Tag = 7
    Interval = 250
    Enabled = False
  end
  object L: TLabel
    Left = 4
    Caption = 'label'
    Font.Style = [fsBold, fsItalic]
    Transparent = True
  end
  object M: TMemo
    Lines.Strings = (
      'one'
      'two')
  end
end
)";
    TForm form(nullptr);
    // The handler table may be empty because the text names no events.
    BuildForm(&form, *ParseFormText(text, "f.dfm"), "f.dfm", {});
    EXPECT_EQ(form.Tag(), 5);
    EXPECT_EQ(form.Font().Height(), -20);
    EXPECT_TRUE(form.KeyPreview());
    auto* timer = dynamic_cast<TTimer*>(form.FindComponent("T"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Tag(), 7);
    EXPECT_EQ(timer->Interval(), 250u);
    EXPECT_FALSE(timer->Enabled());
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("L"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left(), 4);
    EXPECT_EQ(label->Caption(), "label");
    EXPECT_EQ(label->Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(label->Font().Height(), -20) << "the label takes the form's font before its own style";
    EXPECT_TRUE(label->Transparent());
    auto* memo = dynamic_cast<TMemo*>(form.FindComponent("M"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Lines().Lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AboutWindowTest, CreationFillsTheSystemPagesAndNamesTheWindow)
{
    EXPECT_EQ(AboutWindow->Caption(), "About:  Quillmere");
    EXPECT_EQ(Window()->Title, "About:  Quillmere");
    ASSERT_EQ(AboutWindow->ListBox1->Items().Count(), 9);
    // Labels are right-aligned in 20 characters, so the separator occupies positions 20 to 22 of
    // every row.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(AboutWindow->ListBox1->Items()[i].substr(20, 3), " = ") << AboutWindow->ListBox1->Items()[i];
    // \"File Version\" has 12 characters, hence the 8 spaces that fill the label to 20.
    EXPECT_EQ(AboutWindow->ListBox1->Items()[2], "        File Version = " QUILLMERE_FILE_VERSION);
    // Two empty rows and seven folders make nine, so the first folder is at index 2. Its label
    // \"Windows\" gets 5 spaces to reach the width of 12.
    ASSERT_EQ(AboutWindow->ListBox2->Items().Count(), 9);
#ifdef _WIN32
    // The system's own Windows folder.
    const char* root = std::getenv("SystemRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(AboutWindow->ListBox2->Items()[2], std::string("     Windows = ") + root);
#else
    EXPECT_EQ(AboutWindow->ListBox2->Items()[2], "     Windows = /");
#endif
    EXPECT_EQ(AboutWindow->SystemMemo1->Lines()[0].rfind("Some stuff about Windows", 0), 0u);
}

TEST_F(AboutWindowTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn)
{
    // A performance source that answers nothing useful makes every CPU tick fail.
    class Broken : public RegistrySource {
    public:
        bool OpenKey(const std::string&, REGSAM) override { return true; }
        LONG QueryValue(const std::string&, const std::string&, DWORD*, BYTE*, DWORD* cb) override
        {
            *cb = 0;
            // Success with zero bytes is the awkward answer: the sampler does not retry, finds no
            // room for the block header and throws that the processor object is missing.
            return ERROR_SUCCESS;
        }
    };
    // Swapped only after the fixture has created the window, so creation had working data and just
    // the timer's ticks fail. The call hands back the previous source.
    auto live = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::make_unique<Broken>());
    // The source is shared by the whole test program, so it is put back even when an assertion
    // leaves the test early.
    ScopeExit restore([&] { SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live)); });
    ClickOn(AboutWindow->ImgCPUUsage);
    const std::string before = AboutWindow->CPUUsageMemo->Lines()[1];
    Backend->Advance(500);
    App->ProcessMessages();
    ASSERT_EQ(App->ShownMessages().size(), 1u);
    EXPECT_EQ(App->ShownMessages()[0], "Unable to locate the \"Processor\" performance object");
    EXPECT_EQ(AboutWindow->CPUUsageMemo->Lines()[1], before) << "a failed tick leaves the lines alone";
    // The timer goes on and reports again; the window still works.
    Backend->Advance(500);
    App->ProcessMessages();
    EXPECT_EQ(App->ShownMessages().size(), 2u);
    ClickOn(AboutWindow->ImgUp);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Misc System");
}

TEST(AboutWindowCreation, AnErrorSkipsTheRestOfCreationAndTheWindowStillShows)
{
    // No processor data at all: the count in step 3 fails.
    class Empty : public RegistrySource {
    public:
        bool OpenKey(const std::string&, REGSAM) override { return true; }
        LONG QueryValue(const std::string&, const std::string&, DWORD*, BYTE*, DWORD* cb) override
        {
            *cb = 0;
            return ERROR_SUCCESS;
        }
    };
    // Installed before the form exists, because creation itself takes the first sample when it
    // asks for the processor count.
    auto live = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::make_unique<Empty>());
    CpuUsageUnitStart();
    // Declared outside the block that holds the application, so the application is destroyed
    // before the global is cleared and the sampler stopped.
    ScopeExit restore([&] {
        AboutWindow = nullptr;
        CpuUsageUnitStop();
        SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
    });
    {
        THeadlessApplication app(std::make_unique<THeadlessBackend>());
        app.CreateForm(AboutWindow);
        // The error is reported as a message and does not escape from CreateForm; otherwise the
        // test would end here.
        ASSERT_EQ(app.ShownMessages().size(), 1u);
        EXPECT_EQ(app.ShownMessages()[0], "Unable to locate the \"Processor\" performance object");
        // Step 1 ran, steps 3 on did not.
        EXPECT_EQ(AboutWindow->Left(), 745);
        EXPECT_EQ(AboutWindow->LblProcessorCount->Caption(), "There are 0 processors in your system");
        EXPECT_EQ(AboutWindow->Panel19->Caption(), "About");
        AboutWindow->Show();
        app.ProcessMessages();
        EXPECT_TRUE(AboutWindow->NativeWindow()->Visible());
        // The window still works: the up picture steps from the resource's page 8 to page 0.
        AboutWindow->ChangeNotebookPageClick(AboutWindow->ImgUp);
        EXPECT_EQ(AboutWindow->Panel19->Caption(), "Welcome to 1990");
    }
}

TEST(AboutWindowCreation, TheCpuPageRecoversWhenTheFirstSampleFailed)
{
    // The statistics file cannot be read while the window is created, and can
    // afterwards: two processors, the first busy half the time, the second idle.
    bool readable = false;
    // Drives both the clock and the processor totals below, so that time and counters advance
    // together.
    int second = 0;
    auto machine = std::make_unique<PerformanceDataSource>(
        [&]() -> std::string {
            // With no text the source has no processors to report, which makes the sample during
            // creation fail. The flag is captured by reference and turned on later in the test.
            if (!readable)
                return "";
            // Each second adds 100 to each processor's total. The first column is user time and
            // the fourth idle time: at second 2, cpu0 stands at 100 and 100, cpu1 at 0 and 200.
            // Between two samples cpu0 is thus idle for half the time and cpu1 for all of it.
            const std::string half = std::to_string(50 * second), all = std::to_string(100 * second);
            return "cpu  0 0 0 0 0 0 0 0 0 0\ncpu0 " + half + " 0 0 " + half + " 0 0 0 0 0 0\ncpu1 0 0 0 " + all +
                   " 0 0 0 0 0 0\n";
        },
        [&] { return At(second); }, 100);
    auto live = SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(machine));
    CpuUsageUnitStart();
    // Declared before the application, so it runs after the application's destructor at the end of
    // the test. The variables the source refers to are declared earlier still and outlive it.
    ScopeExit restore([&] {
        AboutWindow = nullptr;
        CpuUsageUnitStop();
        SetRegistrySource(HKEY_PERFORMANCE_DATA, std::move(live));
    });
    auto backend = std::make_unique<THeadlessBackend>();
    THeadlessBackend* clock = backend.get();
    THeadlessApplication app(std::move(backend));
    app.CreateForm(AboutWindow);
    ASSERT_EQ(app.ShownMessages().size(), 1u) << "creation's sample fails";
    AboutWindow->Show();
    AboutWindow->Notebook1->SetPageIndex(PageCpuUsage);
    // The page handler is called directly after the index is set, since Timer2 has to be running
    // before the clock is advanced.
    AboutWindow->Notebook1PageChanged(AboutWindow);
    ASSERT_TRUE(AboutWindow->Timer2->Enabled());

    readable = true;
    // One sample fixes the processor count but gives a usage of 0; a percentage needs a processor
    // present in two samples in a row. Three ticks provide that with one to spare.
    for (int tick = 1; tick <= 3; ++tick) {
        // Moved on before the tick, because two samples with the same time stamp would read as a
        // usage of 0.
        ++second;
        clock->Advance(500);
        app.ProcessMessages();
    }
    // The one message is still that of creation, so none of the three ticks failed.
    EXPECT_EQ(app.ShownMessages().size(), 1u) << "the ticks with data succeed: " << app.ShownMessages().back();
    const TStrings& lines = AboutWindow->CPUUsageMemo->Lines();
    ASSERT_GE(lines.Count(), 3);
    // Idle grew by half of the elapsed time, so the usage is 1 - 0.5, printed as 50.00 and padded
    // to six places; the second processor's 1 - 1 gives 0.00.
    EXPECT_EQ(lines[1], "  CPU 1 -  50.00%");
    EXPECT_EQ(lines[2], "  CPU 2 -   0.00%");
    // Creation stopped before it could write this label, so the right count shows that a later
    // tick fills it in.
    EXPECT_EQ(AboutWindow->LblProcessorCount->Caption(), "There are 2 processors in your system");
}
