// The game window: its drawing of the glass and the preview, its creation,
// timer, keys, buttons and close, headless and top level.
#include "tests/TetrisTestSupport.h"

#include "platform/vcl/Hints.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/User.h"

namespace {

// Drives the game window both by setting its fields and calling its handlers directly and by
// pushing native events and advancing the backend's clock, then compares the glass, the captions
// and the screen pixels with worked-out values. The glass arrays are global and the fixture zeroes
// them before each test, so a test can put blocks straight into them. Drawing reaches the screen
// when ProcessMessages presents it, so that call stands between a paint and the pixels read. A
// figure's kind and colour must be set before the tick that brings it into play.
constexpr std::uint32_t kNavy = 0x000080, kSilver = 0xC0C0C0, kGray = 0x808080, kWhite = 0xFFFFFF,
                        kRed = 0xFF0000, kBack = 0xE9E9E5;
// Left, top, right and bottom, the last two exclusive: four preview cells of 9 pixels across give
// 24 + 36 = 60, and two down give 126 + 18 = 144.
const TRect kPreview{24, 126, 60, 144};
// Twenty columns and 23 rows of 14 pixels from (80, 6): 80 + 280 = 360 and 6 + 322 = 328, again
// exclusive.
const TRect kGlassArea{80, 6, 360, 328};

// Adds the areas without looking for overlap, so the sum equals a count of presented pixels only
// for rectangles that do not overlap. The preview alone gives 36 * 18 = 648.
long long Area(const std::vector<TRect>& rects)
{
    long long n = 0;
    for (const TRect& r : rects)
        n += static_cast<long long>(r.Width()) * r.Height();
    return n;
}

} // namespace

// --- Drawing -----------------------------------------------------------------------

TEST_F(TetrisTest, FullPaintDrawsEveryCellNavyAndThePreviewOnTheWindowColour)
{
    for (int r = 1; r <= GlassRows; ++r)
        for (int c = 1; c <= GlassCols; ++c) {
            // Rows and columns count from 1, hence the - 1. The last cell, row 23 and column 20,
            // starts at (346, 314) and its far corner is (359, 327).
            const int x = 80 + 14 * (c - 1), y = 6 + 14 * (r - 1);
            // Two opposite corners pin the place and size of a cell without reading all its
            // pixels; ASSERT stops at the first bad cell instead of reporting hundreds.
            ASSERT_EQ(HexRgb(Pixel(x, y)), HexRgb(kNavy)) << "cell " << r << "," << c;
            ASSERT_EQ(HexRgb(Pixel(x + 13, y + 13)), HexRgb(kNavy)) << "cell " << r << "," << c;
        }
    // These three pixels lie one step outside the glass, to the left, to the right and below, so a
    // grid drawn one pixel too large shows up here.
    EXPECT_EQ(HexRgb(Pixel(79, 6)), HexRgb(kBack));
    EXPECT_EQ(HexRgb(Pixel(360, 327)), HexRgb(kBack));
    EXPECT_EQ(HexRgb(Pixel(80, 328)), HexRgb(kBack));

    // A bar in the preview: four blocks in its top row, four silver cells below.
    Game->FNextKind = 5;
    Game->FNextColor = 2;
    // Calling the handler directly draws the new preview at once, without waiting for a tick; the
    // next call brings it to the screen.
    Game->FormPaint(Game);
    App->ProcessMessages();
    for (int c = 0; c < 4; ++c) {
        // The centre of a 9-pixel block, clear of its edge lines; the next two checks take the
        // corners where gray and white tell the bevel's direction.
        EXPECT_EQ(HexRgb(Pixel(24 + 9 * c + 4, 126 + 4)), HexRgb(kRed)) << "block " << c;
        EXPECT_EQ(HexRgb(Pixel(24 + 9 * c, 126 + 8)), HexRgb(kGray)) << "block " << c << " bottom-left";
        EXPECT_EQ(HexRgb(Pixel(24 + 9 * c + 8, 126)), HexRgb(kWhite)) << "block " << c << " top-right";
        // The lower preview row covers y 135 to 143, so this line and the next read its first and
        // last pixel rows.
        EXPECT_EQ(HexRgb(Pixel(24 + 9 * c, 135)), HexRgb(kSilver)) << "lower cell " << c;
        EXPECT_EQ(HexRgb(Pixel(24 + 9 * c + 8, 143)), HexRgb(kSilver)) << "lower cell " << c;
    }
}

TEST_F(TetrisTest, ABlockInTheTopLeftCellIsDrawnPixelExact)
{
    GlassCell(Glass, 1, 1) = 2;
    // With this flag off FormPaint draws just the cells that changed, so the block has to be
    // noticed as a change rather than drawn as part of a full paint.
    Game->FFullRepaint = false;
    Game->FormPaint(Game);
    App->ProcessMessages();
    auto colour = [](int x, int y) -> std::uint32_t {
        // Gray left column and bottom row, white right column and top row;
        // both right corners white, both left ones gray.
        if (x == 93) return kWhite;
        // The order of the tests settles the corners. (93, 19) has already gone white by its
        // column although it is in the gray bottom row, and (80, 6) goes gray here before the
        // white top row is tried.
        if (x == 80 || y == 19) return kGray;
        if (y == 6) return kWhite;
        return kRed;
    };
    // Covers all 14 by 14 pixels of the cell, 80 to 93 across and 6 to 19 down, so x = 94 below is
    // the first pixel of column 2.
    for (int y = 6; y <= 19; ++y)
        for (int x = 80; x <= 93; ++x)
            EXPECT_EQ(HexRgb(Pixel(x, y)), HexRgb(colour(x, y))) << x << "," << y;
    EXPECT_EQ(HexRgb(Pixel(94, 6)), HexRgb(kNavy)) << "the next cell";
}

TEST_F(TetrisTest, IncrementalPaintsPresentOnlyTheChangedCellsAndThePreview)
{
    // No change in the glass: only the preview.
    Game->FFullRepaint = false;
    // The flag needs to be off only while this call runs; it is set back before the messages are
    // processed, so later paints are full ones again.
    Game->FormPaint(Game);
    Game->FFullRepaint = true;
    App->ProcessMessages();
    // An ASSERT, because the next line reads element 0, which must exist.
    ASSERT_EQ(Window()->LastPresented.size(), 1u);
    EXPECT_EQ(Window()->LastPresented[0], kPreview);

    // One fall step of a bar in open space: the row it leaves, the row it
    // enters, and the preview.
    Spawn(5);
    // Presents what the spawn drew first, so that the count taken below holds the fall step alone.
    App->ProcessMessages();
    Game->GameTick();
    // Taken after the tick but before its drawing is presented, which is the work of the next
    // call.
    const long long before = Window()->PresentedPixels;
    App->ProcessMessages();
    // Four cells across and two rows down are 56 * 28 = 1568 pixels, plus 648 for the preview:
    // 2216 in all. Presenting anything more, or a pixel twice, breaks the sum.
    EXPECT_EQ(Window()->PresentedPixels - before, 56 * 28 + Area({kPreview}));
    // The bar lies in columns 6 to 9, so x runs from 80 + 14 * 5 = 150 to 206, and rows 1 and 2
    // span y 6 to 34. The old and new rows are expected joined in one rectangle.
    std::vector<TRect> expected = {TRect{150, 6, 206, 34}, kPreview};
    std::vector<TRect> got = Window()->LastPresented;
    // The order of presentation is not part of the rule, so the rectangles are sorted by falling
    // left edge: 150 for the glass, then 24 for the preview.
    std::sort(got.begin(), got.end(), [](const TRect& a, const TRect& b) { return a.Left > b.Left; });
    EXPECT_EQ(got, expected);
    EXPECT_EQ(HexRgb(Pixel(150, 6)), HexRgb(kNavy)) << "row 1 left";
    EXPECT_EQ(HexRgb(Pixel(155, 25)), HexRgb(kRed)) << "row 2 entered";
}

// Reset after blocks scattered over the glass, none touching another: far more
// separate drawn cells than the form keeps apart, and every one reaches the
// screen.
TEST_F(TetrisTest, AResetAfterScatteredBlocksShowsTheWholeGlassEmpty)
{
    int scattered = 0;
    // Every second row is used, and the starting column alternates between 1 and 2, so no two
    // blocks touch even at a corner. Twelve rows of ten blocks make 120.
    for (int r = 1; r <= GlassRows; r += 2)
        for (int c = 1 + (r / 2) % 2; c <= GlassCols; c += 2) {
            // The remainder is 0 to 6, so the value is 1 to 7 and never 0, which would leave the
            // cell empty.
            GlassCell(Glass, r, c) = static_cast<std::uint8_t>(1 + (r + c) % 7);
            ++scattered;
        }
    // Keeps the test meaningful should the glass size change: with few blocks the paint would no
    // longer have many separate cells to present.
    ASSERT_GT(scattered, 100);
    Game->FFullRepaint = false;
    Game->FormPaint(Game);
    Game->FFullRepaint = true;
    App->ProcessMessages();
    for (int r = 1; r <= GlassRows; ++r)
        for (int c = 1; c <= GlassCols; ++c) {
            // Reads occupied and empty cells alike; the point 6 pixels in is clear of the bevel
            // lines and shows the cell's own colour.
            const std::uint8_t value = GlassCell(Glass, r, c);
            ASSERT_EQ(HexRgb(Pixel(80 + 14 * (c - 1) + 6, 6 + 14 * (r - 1) + 6)),
                      HexRgb(ColorToPixel(CellColors[value])))
                << "cell " << r << "," << c << " on the screen";
        }

    // Start has to come first, since Reset is disabled until a game runs.
    Game->SpeedButton5->Click();
    Game->SpeedButton7->Click(); // Reset
    App->ProcessMessages();
    ASSERT_EQ(GlassPicture(), "");
    int wrong = 0;
    TPoint first{-1, -1};
    // Looks at every pixel, not one per cell, so leftovers of a bevel line are found too. The
    // count goes up only for a wrong pixel, because && skips it otherwise, and the first such
    // place is kept.
    for (int y = kGlassArea.Top; y < kGlassArea.Bottom; ++y)
        for (int x = kGlassArea.Left; x < kGlassArea.Right; ++x)
            if ((Pixel(x, y) & 0xFFFFFF) != kNavy && wrong++ == 0)
                first = {x, y};
    // The message is built only when the check fails, so the pixel at first is not read while
    // first is still (-1, -1).
    EXPECT_EQ(wrong, 0) << "glass pixels on the screen that are not navy, the first at " << first.X << "," << first.Y
                        << ": " << HexRgb(Pixel(first.X, first.Y));
}

TEST_F(TetrisTest, AfterTheGameOverMessageTheWholeGlassIsDrawnAgain)
{
    GlassCell(Glass, 1, 6) = 3;
    Game->FormPaint(Game);
    App->ProcessMessages();
    // The square needs columns 6 and 7 of rows 1 and 2, and cell (1, 6) is taken, so this spawn
    // ends the game and shows the message.
    Spawn(6);
    App->ProcessMessages();
    bool glassPresented = false;
    // A union with the glass area leaves a rectangle unchanged only if it already contains that
    // area, so one single rectangle must cover the whole glass.
    for (const TRect& r : Window()->LastPresented)
        glassPresented = glassPresented || r.Union(kGlassArea) == r;
    EXPECT_TRUE(glassPresented) << "every glass cell is presented";
    EXPECT_EQ(HexRgb(Pixel(360 - 14, 328 - 14)), HexRgb(kNavy));
}

// --- Creation --------------------------------------------------------------------------

TEST_F(TetrisTest, CreationSizesTheWindowByTheGlassWhateverTheRestoredSize)
{
    // Written after the fixture made the first window, so only the second one finds a saved
    // placement. Its position is used, while the saved size of 500 by 200 gives way to the size
    // the glass needs.
    initest::WriteFile(Dir.File("quillmere.ini"),
                       "[WindowPos\\TetrisWindow]\nTop=40\nLeft=30\nWidth=500\nHeight=200\n");
    auto* second = CreateForm<TTetrisWindow>(App.get());
    EXPECT_EQ(second->Left(), 30);
    EXPECT_EQ(second->Top(), 40);
    for (TTetrisWindow* w : {Game, second}) {
        EXPECT_EQ(w->ClientWidth(), 369);
        EXPECT_EQ(w->ClientHeight(), 337);
        // The frame stands 4 pixels outside the glass on each side: 80 - 4 = 76, 6 - 4 = 2, 280 +
        // 8 = 288 and 322 + 8 = 330. Its far edges, 364 and 332, leave 5 pixels to the client
        // edge.
        EXPECT_EQ(w->Bevel3a->BoundsRect(), TRect::FromBounds(76, 2, 288, 330));
        EXPECT_FALSE(w->Bevel3a->Visible());
        EXPECT_EQ(w->FPreviewTop, 126);
        EXPECT_EQ(w->FPreviewLeft, 24);
        EXPECT_EQ(w->Label3->Caption(), "1");
        EXPECT_EQ(w->Label4->Caption(), "0");
        EXPECT_FALSE(w->Timer1->Enabled());
        EXPECT_EQ(w->Timer1->Interval(), 550u);
        EXPECT_EQ(w->Tag(), 107);
        EXPECT_TRUE(w->KeyPreview());
        // The first preview is not fixed, so only its range can be checked: kinds stay below 7,
        // and colours start at 1 because 0 means an empty cell.
        EXPECT_LT(w->FNextKind, 7);
        EXPECT_GE(w->FNextColor, 1);
        EXPECT_LE(w->FNextColor, 7);
    }
    // Ready: only Start; the hidden Close button is not shown.
    EXPECT_TRUE(Game->SpeedButton5->Enabled());
    for (TSpeedButton* b : {Game->SpeedButton1, Game->SpeedButton2, Game->SpeedButton3, Game->SpeedButton4,
                            Game->SpeedButton6, Game->SpeedButton7})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_FALSE(Game->SpeedButton8->Visible());
    struct Hint {
        TSpeedButton* Button;
        const char* Text;
    };
    for (const Hint& h : {Hint{Game->SpeedButton5, "Start game"}, Hint{Game->SpeedButton6, "Pause game"},
                          Hint{Game->SpeedButton7, "Reset game"}, Hint{Game->SpeedButton1, "Move left"},
                          Hint{Game->SpeedButton2, "Rotate"}, Hint{Game->SpeedButton3, "Move right"},
                          Hint{Game->SpeedButton4, "Put"}, Hint{Game->SpeedButton8, "Exit program"}}) {
        EXPECT_EQ(h.Button->Hint(), h.Text);
        EXPECT_TRUE(h.Button->HintShown()) << h.Text;
        EXPECT_EQ(h.Button->NumGlyphs(), 2);
    }
}

// --- Timer, buttons and keys --------------------------------------------------------------

TEST_F(TetrisTest, StartBringsThePreviewedFigureIntoPlay550msLater)
{
    // Set before Start is clicked, so the test also shows that starting keeps the figure already
    // in the preview.
    Game->FNextKind = 6;
    Game->FNextColor = 4;
    Game->SpeedButton5->Click();
    EXPECT_TRUE(Game->Timer1->Enabled());
    EXPECT_FALSE(Game->SpeedButton5->Enabled());
    for (TSpeedButton* b : {Game->SpeedButton1, Game->SpeedButton2, Game->SpeedButton3, Game->SpeedButton4,
                            Game->SpeedButton6, Game->SpeedButton7})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    // One millisecond short of the interval and then the last one, so that a timer firing early or
    // late is caught either way.
    Advance(549);
    EXPECT_FALSE(Game->FFalling);
    Advance(1);
    EXPECT_TRUE(Game->FFalling);
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7");
    EXPECT_EQ(GlassCell(Glass, 1, 6), 4);
    // Column 6 starts at x = 80 + 14 * 5 = 150; five pixels in from the corner is inside the
    // block, past its bevel.
    EXPECT_EQ(HexRgb(Pixel(80 + 14 * 5 + 5, 6 + 5)), HexRgb(0x0000FF)) << "drawn in blue";
    EXPECT_EQ(Game->Label3->Caption(), "1");
    EXPECT_EQ(Game->Label4->Caption(), "0");
    // It first falls one interval after it came into play.
    Advance(549);
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7");
    Advance(1);
    EXPECT_EQ(GlassPicture(), "2:6 7 | 3:6 7");
}

TEST_F(TetrisTest, PauseStopsTheFallButKeysStillMoveTurnAndDrop)
{
    Game->SpeedButton5->Click();
    // Only the kind is set, since the glass picture shows which cells are occupied and not their
    // colours.
    Game->FNextKind = 5;
    Advance(550);
    Game->SpeedButton6->Click();
    EXPECT_FALSE(Game->Timer1->Enabled());
    for (TSpeedButton* b : {Game->SpeedButton1, Game->SpeedButton2, Game->SpeedButton3, Game->SpeedButton4,
                            Game->SpeedButton7})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_TRUE(Game->SpeedButton6->Enabled());
    EXPECT_FALSE(Game->SpeedButton5->Enabled());
    EXPECT_EQ(Game->SpeedButton6->Caption(), "&Pause");
    // Enough for nine falls at 550 ms, had the timer been left on.
    Advance(5000);
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9") << "no fall while paused";

    struct KeyCase {
        std::uint16_t Key;
        const char* Picture;
    };
    // The cases run on one figure, each from where the one before left it: left to columns 5 to 8,
    // right again, then turned upright in column 6. The four paging keys must leave it there.
    const KeyCase keys[] = {
        {VK_LEFT, "1:5 6 7 8"},
        {VK_RIGHT, "1:6 7 8 9"},
        {VK_UP, "1:6 | 2:6 | 3:6 | 4:6"},
        {VK_PRIOR, "1:6 | 2:6 | 3:6 | 4:6"},
        {VK_NEXT, "1:6 | 2:6 | 3:6 | 4:6"},
        {VK_END, "1:6 | 2:6 | 3:6 | 4:6"},
        {VK_HOME, "1:6 | 2:6 | 3:6 | 4:6"},
        {VK_SPACE, ""}, // dropped: resting out of the glass until the next step
    };
    for (const KeyCase& k : keys) {
        // A copy, because the handler takes the key as a variable it could change, and the table
        // is const.
        std::uint16_t key = k.Key;
        Game->FormKeyDown(Game, key, 0);
        EXPECT_EQ(key, k.Key) << "the key is left unchanged";
        EXPECT_EQ(GlassPicture(), k.Picture) << "key " << k.Key;
    }
    // One drop is worth 5 points here, and the second one below brings the score to 10.
    EXPECT_EQ(Game->FScore, 5);
    // Called directly in place of the next step: it puts the dropped bar into the glass, in the
    // lowest four of the 23 rows.
    Game->RemoveFullRows();
    EXPECT_EQ(GlassPicture(), "20:6 | 21:6 | 22:6 | 23:6");
    std::uint16_t down = VK_DOWN;
    Game->FormKeyDown(Game, down, 0);
    EXPECT_EQ(Game->FScore, 10) << "down arrow drops too";

    // The same button resumes: a second click turns the timer and the disabled buttons on again.
    Game->SpeedButton6->Click();
    EXPECT_TRUE(Game->Timer1->Enabled());
    EXPECT_TRUE(Game->SpeedButton1->Enabled());
    EXPECT_TRUE(Game->SpeedButton7->Enabled());
}

TEST_F(TetrisTest, ResetEmptiesTheGlassAtOnceAndTheLabelsFollowAtTheNextTick)
{
    Game->SpeedButton5->Click();
    Advance(550);
    // Setting the fields does not touch the labels; they are written in a tick, which is what the
    // next Advance brings.
    Game->FScore = 800;
    Game->FLevel = 3;
    Advance(550);
    EXPECT_EQ(Game->Label3->Caption(), "3");
    EXPECT_EQ(Game->Label4->Caption(), "800");
    Game->SpeedButton7->Click();
    EXPECT_EQ(GlassPicture(), "");
    EXPECT_TRUE(Game->Timer1->Enabled());
    EXPECT_EQ(Game->Label4->Caption(), "800") << "until the next tick";
    Advance(550);
    EXPECT_EQ(Game->Label3->Caption(), "1");
    EXPECT_EQ(Game->Label4->Caption(), "0");
    EXPECT_TRUE(Game->FFalling) << "the next tick brings a new figure";
}

TEST_F(TetrisTest, AMoveButtonRestartsTheTimerAndActsOnlyOnAFallingFigure)
{
    Game->SpeedButton5->Click();
    Game->FNextKind = 6;
    Advance(550);
    // Leaves 150 ms of the running interval. Without a restart by the click, the figure would fall
    // within the 549 ms that follow.
    Advance(400);
    Game->SpeedButton1->Click();
    EXPECT_EQ(GlassPicture(), "1:5 6 | 2:5 6");
    Advance(549);
    EXPECT_EQ(GlassPicture(), "1:5 6 | 2:5 6") << "a full interval after the click";
    Advance(1);
    EXPECT_EQ(GlassPicture(), "2:5 6 | 3:5 6");
    // Between a landing and the next figure a click does nothing else.
    Game->FFalling = false;
    const std::string before = GlassPicture();
    for (TSpeedButton* b : {Game->SpeedButton1, Game->SpeedButton2, Game->SpeedButton3, Game->SpeedButton4})
        b->Click();
    EXPECT_EQ(GlassPicture(), before);
    // Put is among the buttons clicked, and a drop would have scored.
    EXPECT_EQ(Game->FScore, 0);
}

TEST_F(TetrisTest, GameOverLeavesOnlyStartAndTheLabelsOfTheLastGameUntilTheFirstTick)
{
    Game->SpeedButton5->Click();
    Game->FNextKind = 6;
    Advance(550);
    Game->FScore = 1500;
    Game->FLevel = 4;
    GlassCell(Glass, 3, 7) = 1;
    Game->FFalling = false;
    // The order inside the tick matters: the labels get the old score and level before the failed
    // spawn ends the game, so they go on showing 4 and 1500.
    Advance(550); // shows the labels, then the new square does not fit over column 7
    ASSERT_EQ(App->ShownMessages().size(), 1u);
    EXPECT_EQ(App->ShownMessages()[0], "Glass is full... Game over!");
    EXPECT_EQ(Game->Label3->Caption(), "4");
    EXPECT_EQ(Game->Label4->Caption(), "1500");
    EXPECT_TRUE(Game->SpeedButton5->Enabled());
    EXPECT_FALSE(Game->SpeedButton6->Enabled());
    Advance(5000);
    EXPECT_EQ(Game->Label4->Caption(), "1500") << "the timer is off";
    Game->SpeedButton5->Click();
    // The first tick of the new game replaces the old labels.
    Advance(550);
    EXPECT_EQ(Game->Label3->Caption(), "1");
    EXPECT_EQ(Game->Label4->Caption(), "0");
}

TEST_F(TetrisTest, BusyFlagsDropATickOrAKeyThatComesMeanwhile)
{
    Spawn(5);
    // Set by hand to stand for a tick still in progress, as when a message box shown by a tick
    // runs the message loop.
    Game->FTickBusy = true;
    Game->Timer1Timer(Game->Timer1);
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9");
    Game->FTickBusy = false;
    Game->FKeyBusy = true;
    std::uint16_t key = VK_LEFT;
    Game->FormKeyDown(Game, key, 0);
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9");
    Game->FKeyBusy = false;
    Game->FormKeyDown(Game, key, 0);
    EXPECT_EQ(GlassPicture(), "1:5 6 7 8");
    // The handler raises and lowers this flag itself, so it must be down after a key that was
    // handled.
    EXPECT_FALSE(Game->FKeyBusy);
}

// The game's canvas fails at its next drawing, once, as a window whose drawing
// runs out of resources would; the canvas is as it was when the scope ends.
class TFailNextDrawing {
public:
    // The old handler is copied before the body replaces it; the destructor needs that copy.
    explicit TFailNextDrawing(TCanvas& canvas) : m_Canvas(canvas), m_Saved(canvas.OnDrawn)
    {
        canvas.OnDrawn = [this](const TRect& r) {
            if (!m_Failed) {
                // Set before the throw, so the next drawing goes through to the saved handler.
                m_Failed = true;
                throw Exception("The drawing failed");
            }
            // The canvas may have had no handler, and calling an empty std::function throws.
            if (m_Saved)
                m_Saved(r);
        };
    }
    ~TFailNextDrawing() { m_Canvas.OnDrawn = m_Saved; }
    // The installed lambda holds this object's address, so a copy would leave two objects
    // restoring one canvas.
    TFailNextDrawing(const TFailNextDrawing&) = delete;
    TFailNextDrawing& operator=(const TFailNextDrawing&) = delete;
    bool Failed() const { return m_Failed; }

private:
    TCanvas& m_Canvas;
    std::function<void(const TRect&)> m_Saved;
    bool m_Failed = false;
};

TEST_F(TetrisTest, AFailureInATickAKeyOrAButtonIsShownAndTheGamePlaysOn)
{
    Game->FNextKind = 6; // the square
    Game->FNextColor = 2;
    Game->SpeedButton5->Click();
    Advance(550);
    ASSERT_EQ(GlassPicture(), "1:6 7 | 2:6 7");

    // A fall step whose drawing fails, fired by the loop.
    {
        TFailNextDrawing fail(Game->Canvas());
        Advance(550);
        ASSERT_TRUE(fail.Failed());
    }
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"The drawing failed"});
    EXPECT_EQ(GlassPicture(), "2:6 7 | 3:6 7") << "the rules moved the figure before drawing it";
    Advance(550);
    EXPECT_EQ(GlassPicture(), "3:6 7 | 4:6 7") << "the next tick moves the figure";

    // A key whose drawing fails, delivered by the loop.
    App->ClearShownMessages();
    auto pressLeft = [&] {
        TNativeEvent key;
        key.Type = TNativeEvent::Kind::KeyDown;
        key.Window = Game->NativeWindow();
        key.Key = VK_LEFT;
        Backend->Push(key);
        App->ProcessMessages();
    };
    {
        TFailNextDrawing fail(Game->Canvas());
        pressLeft();
        ASSERT_TRUE(fail.Failed());
    }
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"The drawing failed"});
    EXPECT_EQ(GlassPicture(), "3:5 6 | 4:5 6");
    pressLeft();
    EXPECT_EQ(GlassPicture(), "3:4 5 | 4:4 5") << "the next key moves the figure";

    // A move button whose command fails: the timer that it stopped runs again.
    App->ClearShownMessages();
    {
        TFailNextDrawing fail(Game->Canvas());
        ClickThroughTheLoop(*Game->SpeedButton3);
        ASSERT_TRUE(fail.Failed());
    }
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"The drawing failed"});
    EXPECT_EQ(GlassPicture(), "3:5 6 | 4:5 6");
    EXPECT_TRUE(Game->Timer1->Enabled());
    Advance(550);
    EXPECT_EQ(GlassPicture(), "4:5 6 | 5:5 6") << "the figure falls on";

    // The window's own paint is a full one again: the whole glass shows as it is.
    ExpectTheWholeGlassShown();
}

// Each game button whose command fails while it draws: the timer it stopped
// runs again, and the paint cycle's next paint is a full one, so the whole
// glass shows as it is, not only the cells the failed drawing left behind.
TEST_F(TetrisTest, AButtonWhoseDrawingFailsRestartsTheTimerAndLeavesAFullPaint)
{
    const struct {
        const char* Name;
        TSpeedButton* TTetrisWindow::*Button;
    } buttons[] = {
        {"left", &TTetrisWindow::SpeedButton1},  {"turn", &TTetrisWindow::SpeedButton2},
        {"right", &TTetrisWindow::SpeedButton3}, {"drop", &TTetrisWindow::SpeedButton4},
        {"reset", &TTetrisWindow::SpeedButton7},
    };
    Game->SpeedButton5->Click();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Name);
        App->ClearShownMessages();
        Spawn(0); // a red bar, which every command changes
        Advance(0);
        {
            TFailNextDrawing fail(Game->Canvas());
            ClickThroughTheLoop(*(Game->*b.Button));
            ASSERT_TRUE(fail.Failed());
        }
        EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"The drawing failed"});
        EXPECT_TRUE(Game->Timer1->Enabled()) << "the timer stays stopped";

        ExpectTheWholeGlassShown();
        std::memset(Glass, 0, sizeof Glass);
    }
}

// From one button to the next, with the game's timer running: the first hint
// after the hint pause, each next one after the short pause, and the full
// pause again once the pointer was off the buttons for longer than the hide
// pause. Also when the backend's pointer position lags behind the moves, as
// SDL's global position does for a warped pointer.
TEST_F(TetrisTest, OnceAHintShowedTheNextButtonsHintFollowsAfterTheShortPause)
{
    Game->SpeedButton5->Click();
    struct Step {
        const char* Where;
        TPoint At;   // in the game window
        int PauseMs; // until the hint shows; 0: none shows
        int AfterMs; // rest on after it
        const char* Hint;
    };
    // The steps build on each other. Resting on the glass for exactly the hide pause still earns
    // the short pause, one millisecond more brings back the full one, and the last step leaves
    // that state for the second round.
    const Step steps[] = {
        {"left arrow", {20, 166}, Hints::HintPauseMs, 0, "Move left"},
        {"down arrow", {41, 188}, Hints::HintShortPauseMs, 0, "Put"},
        {"Pause", {40, 85}, Hints::HintShortPauseMs, 0, "Pause game"},
        {"the glass, for the hide pause", {200, 150}, 0, Hints::HintHidePauseMs, ""},
        {"left arrow again", {20, 166}, Hints::HintShortPauseMs, 0, "Move left"},
        {"the glass, for longer than the hide pause", {200, 150}, 0, Hints::HintHidePauseMs + 1, ""},
        {"Reset", {40, 108}, Hints::HintPauseMs, 0, "Reset game"},
        {"off again", {200, 150}, 0, Hints::HintHidePauseMs + 1, ""},
    };
    for (const bool lagging : {false, true}) {
        const char* how = lagging ? "lagging pointer position: " : "";
        Backend->CursorFollowsEvents = !lagging;
        for (const Step& step : steps) {
            const TPoint screen = Game->ClientToScreen(step.At);
            TNativeEvent move;
            move.Type = TNativeEvent::Kind::MouseMove;
            move.Window = Game->NativeWindow();
            move.X = step.At.X;
            move.Y = step.At.Y;
            Backend->Push(move);
            App->ProcessMessages();
            if (step.PauseMs > 0) {
                // Stops one millisecond early to show that no hint comes too soon, then adds the
                // last one.
                Advance(step.PauseMs - 1);
                EXPECT_EQ(Hints::Text(), "") << how << step.Where << ": not before the pause";
                Advance(1);
                EXPECT_EQ(Hints::Text(), step.Hint) << how << step.Where;
                ASSERT_NE(Hints::Window(), nullptr) << how << step.Where;
                EXPECT_EQ(Hints::Window()->Bounds().Left, screen.X) << how << step.Where << ": below the pointer";
            } else {
                EXPECT_EQ(Hints::Window(), nullptr) << how << step.Where;
            }
            Advance(step.AfterMs);
        }
    }
    EXPECT_TRUE(Game->Timer1->Enabled());
    EXPECT_TRUE(App->ShownMessages().empty());
}

TEST_F(TetrisTest, CloseSavesThePlacementAndFreesTheWindow)
{
    Game->SetBounds(12, 34, Game->Width(), Game->Height());
    Game->Close();
    // From here Game points to a freed window, so the test reads only the settings file, and
    // TearDown does not use Game.
    App->ProcessMessages();
    EXPECT_EQ(TetrisWindow, nullptr) << "freed";
    const std::string ini = initest::ReadFile(Dir.File("quillmere.ini"));
    for (const char* line : {"[WindowPos\\TetrisWindow]", "Top=34", "Left=12", "Width=369", "Height=337"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
}

TEST_F(TetrisTest, TicksThatComeWhileTheGameOverBoxShowsAreDropped)
{
    Game->SpeedButton5->Click();
    Game->FNextKind = 6;
    Advance(550);
    // The square lands where it is; the next one does not fit.
    Game->FFalling = false;
    // The same kind in the same place as the square at rest, so it cannot fit and the tick ends in
    // the message box.
    Game->FNextKind = 6;
    Game->FScore = 40;
    Backend->AnswerMessageBox(3);
    const std::int64_t before = Backend->NowMs();
    Advance(550);
    EXPECT_GE(Backend->ModalTurns, 3);
    // One interval leads to the tick, and two more pass while the box is open: at least 1650 ms in
    // all. Ticks fall due in that time and must be dropped.
    EXPECT_GE(Backend->NowMs() - before, 550 + 2 * 550) << "the game's timer ran on while the box showed";
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"Glass is full... Game over!"})
        << "a tick during the box would have shown a second one";
    EXPECT_EQ(Game->Label4->Caption(), "40") << "as at the start of the tick that ended the game";
    EXPECT_FALSE(Game->Timer1->Enabled());
    EXPECT_FALSE(Game->FTickBusy);
    EXPECT_EQ(Game->FScore, 0);
    // The resting square was cleared with the old glass; these cells are the new figure's, drawn
    // although it did not fit.
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7") << "only the figure that did not fit";
    EXPECT_TRUE(Game->SpeedButton5->Enabled());
}

TEST_F(TetrisTest, AFigureThatDoesNotFitEndsTheGameAndLeavesAClearedGlass)
{
    Game->Timer1->SetEnabled(true);
    Game->FScore = 1234;
    Game->FLevel = 4;
    GlassCell(Glass, 2, 7) = 1;
    GlassCell(Glass, 20, 1) = 1;
    Spawn(6); // the square at columns 6 and 7 meets the block
    ASSERT_EQ(App->ShownMessages().size(), 1u);
    EXPECT_EQ(App->ShownMessages()[0], "Glass is full... Game over!");
    EXPECT_EQ(Game->FScore, 0);
    EXPECT_EQ(Game->FLevel, 1);
    EXPECT_FALSE(Game->Timer1->Enabled());
    EXPECT_TRUE(Game->FFalling) << "the figure that did not fit is still the current one";
    EXPECT_EQ(Game->FFigureRow, 0) << "no row above row 1 to go back to";
    // The glass holds nothing but that figure, put back at the top by the row pass.
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7");
    EXPECT_TRUE(Game->SpeedButton5->Enabled());
    for (TSpeedButton* b : {Game->SpeedButton1, Game->SpeedButton2, Game->SpeedButton3, Game->SpeedButton4,
                            Game->SpeedButton6, Game->SpeedButton7})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    // The first tick after Start is a fall step for it.
    Game->GameTick();
    EXPECT_EQ(GlassPicture(), "2:6 7 | 3:6 7");
}
