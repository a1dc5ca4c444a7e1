// The slide puzzle on the real about window, headless: docking and the first
// board, moves and wins, the scramble and its solvability, the options menu,
// sounds and the settings file.
#include "tests/AboutTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <unordered_set>

#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/EmbeddedResources.h"
#include "platform/win32/MMSystem.h"
#include "slide/Slide1.h"
#include "tests/IniFileSupport.h"
#include "tests/NativeEvents.h"

namespace {

// Plays the slide puzzle inside the real about window and checks tiles, counter, sounds, menu and
// settings file. Most tests show the slide page, let the first timer tick build the board, put the
// tiles in a known order with Arrange and then click. The rule that decides whether a deal can be
// solved is checked apart from the window, against a search of the 3 x 3 boards and random walks
// on larger ones. Tests near the end make the settings file read-only and follow what a refused
// write leaves behind. The backend records a sound by the size of its image, so these two sizes
// tell a click from a win.
constexpr std::size_t kClickBytes = 1264, kWinBytes = 5232;

class SlideTest : public AboutWindowTest {
protected:
    // Looks the tile up by component name and gives null when there is none, as for tiles 2 to 63
    // before the first tick. The helpers below that use it do not check, so call Tick first.
    TPanel* Tile(int k) const { return dynamic_cast<TPanel*>(SlideWindow->FindComponent("Btn" + std::to_string(k))); }
    // The first timer tick, 500 ms after creation.
    void Tick()
    {
        Backend->Advance(500);
        App->ProcessMessages();
    }
    void ShowSlidePage()
    {
        AboutWindow->Notebook1->SetPageIndex(PageSlide);
        App->ProcessMessages();
    }
    std::string SettingsPath() const { return Settings->File("quillmere.ini"); }
    void WriteSettings(const std::string& text) const { initest::WriteFile(SettingsPath(), text); }
    std::string ReadSettings() const { return initest::ReadFile(SettingsPath()); }
    // The file must exist already, either from WriteSettings or from the size stored at the first
    // tick, or chmod fails.
    void MakeSettingsReadOnly() const { ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0); }

    // Takes a cell index from 0 and gives its place in the board panel. On 3 x 3 a cell is 80
    // wide, so index 7 is column 1, row 2: (80, 160). The division drops the remainder, so 7 x 7
    // has cells of 34.
    static TPoint Home(int index, int n) { return {(index % n) * (240 / n), (index / n) * (240 / n)}; }
    // Every tile in play at home, then tile `moved` put on the vacant cell,
    // which leaves its own home vacant.
    void Arrange(int n, int moved)
    {
        // Tile k belongs on cell k - 1. For n = 3 and moved = 8, tile 8 goes to cell 8 at (160,
        // 160) and cell 7 at (80, 160) stays vacant. Setting bounds directly makes no move, so
        // neither the counter nor a sound is touched.
        for (int k = 1; k < n * n; ++k) {
            TPoint p = Home(k == moved ? n * n - 1 : k - 1, n);
            Tile(k)->SetBounds(p.X, p.Y, Tile(k)->Width(), Tile(k)->Height());
        }
        App->ProcessMessages();
    }
    TPoint At(int k) const { return {Tile(k)->Left(), Tile(k)->Top()}; }
    void PressTile(int k, TMouseButton b = TMouseButton::mbLeft) { Click(Centre(Tile(k)).X, Centre(Tile(k)).Y, b); }
    static TPoint Centre(TControl* c)
    {
        TRect r = c->RectInForm();
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    // The cells of tiles 1 to N * N - 1 and, last, the vacant cell.
    std::vector<int> Cells(int n) const
    {
        // Reads the board back from the tiles' pixel positions, so n must be the size on show.
        // Entry k - 1 is the cell of tile k. If two tiles shared a cell, it would appear twice in
        // the result.
        const int t = 240 / n;
        std::vector<int> cells;
        std::vector<bool> covered(static_cast<size_t>(n * n), false);
        for (int k = 1; k < n * n; ++k) {
            int cell = (Tile(k)->Top() / t) * n + Tile(k)->Left() / t;
            cells.push_back(cell);
            covered[static_cast<size_t>(cell)] = true;
        }
        // The first cell no tile covers is the gap.
        cells.push_back(static_cast<int>(std::find(covered.begin(), covered.end(), false) - covered.begin()));
        return cells;
    }
    // A reference to the backend's own list, so sounds played later show up in it without asking
    // again.
    const std::vector<std::size_t>& Sounds() const { return Backend->PlayedSounds; }
};

// Positions are compared as text so that a failure prints both coordinates.
std::string Pos(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// Every 3 x 3 board that moves can reach from the solved one, as board codes
// (cell by cell, tile number or 0 for the vacant cell, 4 bits each).
std::unordered_set<std::uint64_t> Reachable3x3()
{
    // Nine cells of 4 bits need 36 bits, hence the 64-bit code. The solved board gives
    // 0x123456780.
    auto code = [](const std::vector<int>& b) {
        std::uint64_t c = 0;
        for (int v : b)
            c = c * 16 + static_cast<std::uint64_t>(v);
        return c;
    };
    std::vector<int> solved = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::unordered_set<std::uint64_t> seen = {code(solved)};
    std::vector<std::vector<int>> frontier = {solved};
    // A breadth-first search, one move deeper on each pass. It ends when a pass finds no board
    // that is new.
    while (!frontier.empty()) {
        std::vector<std::vector<int>> next;
        for (const auto& b : frontier) {
            int gap = static_cast<int>(std::find(b.begin(), b.end(), 0) - b.begin());
            // The gap trades places with the tile above, below, left or right of it.
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int d = 0; d < 4; ++d) {
                int r = gap / 3 + dr[d], c = gap % 3 + dc[d];
                if (r < 0 || r > 2 || c < 0 || c > 2)
                    continue;
                std::vector<int> m = b;
                std::swap(m[static_cast<size_t>(gap)], m[static_cast<size_t>(r * 3 + c)]);
                // insert reports true only for a board not seen before, so each board is expanded
                // once and the loop must end.
                if (seen.insert(code(m)).second)
                    next.push_back(m);
            }
        }
        frontier.swap(next);
    }
    return seen;
}

std::uint64_t CodeOfCells(const std::vector<int>& cells)
{
    // Turns the list of cells around into a board and codes it as Reachable3x3 does, so the two
    // can be compared. The last entry is the gap; the loop leaves it out and its cell keeps the 0.
    std::vector<int> board(cells.size(), 0);
    for (size_t k = 0; k + 1 < cells.size(); ++k)
        board[static_cast<size_t>(cells[k])] = static_cast<int>(k + 1);
    std::uint64_t c = 0;
    for (int v : board)
        c = c * 16 + static_cast<std::uint64_t>(v);
    return c;
}

} // namespace

// --- Docking and the first board -------------------------------------------------

TEST_F(SlideTest, DockedAndCentredInItsPanelAndSettledAt240WhenFirstShown)
{
    ASSERT_NE(SlideWindow, nullptr);
    EXPECT_EQ(SlideWindow->Parent(), AboutWindow->PnlSlideParent);
    EXPECT_EQ(SlideWindow->Owner(), App.get());
    EXPECT_EQ(SlideWindow->NativeWindow(), nullptr) << "a child of the about window, no window of its own";
    EXPECT_EQ(AboutWindow->PnlSlideParent->Width(), 370);
    EXPECT_EQ(AboutWindow->PnlSlideParent->Height(), 337);
    // By the panel's final size: 337 div 2 - 302 div 2, 370 div 2 - 262 div 2.
    EXPECT_EQ(Pos({SlideWindow->Left(), SlideWindow->Top()}), "54,17");
    EXPECT_EQ(SlideWindow->BtnPanel->Height(), 238) << "not shown yet";
    EXPECT_EQ(Tile(2), nullptr) << "tiles 2 to 63 wait for the first tick";

    ShowSlidePage();
    EXPECT_EQ(SlideWindow->BtnPanel->Width(), 240);
    EXPECT_EQ(SlideWindow->BtnPanel->Height(), 240);
    EXPECT_EQ(SlideWindow->ClientWidth(), 262);
    // Two more than the 302 used for centring, just as the board panel grew from 238 to 240.
    EXPECT_EQ(SlideWindow->ClientHeight(), 304);
    // Centring again at the new height would give 168 - 152 = 16, so 17 shows that the window kept
    // its first place.
    EXPECT_EQ(Pos({SlideWindow->Left(), SlideWindow->Top()}), "54,17") << "placed once, never moved";
    // Shown again later: already 240 x 240, nothing changes.
    AboutWindow->Notebook1->SetPageIndex(PageWelcome);
    ShowSlidePage();
    EXPECT_EQ(SlideWindow->ClientHeight(), 304);
}

TEST_F(SlideTest, FirstTickBuildsA3x3BoardSilentlyAndStoresTheSize)
{
    ShowSlidePage();
    // One millisecond short of the timer's interval, so nothing may have been built yet.
    Backend->Advance(499);
    App->ProcessMessages();
    EXPECT_EQ(Tile(2), nullptr);
    Tick();
    // All 63 tiles, enough for 8 x 8, are made whatever the size. On 3 x 3 the first eight are in
    // play and the others wait outside the panel.
    for (int k = 1; k <= 63; ++k) {
        TPanel* tile = Tile(k);
        ASSERT_NE(tile, nullptr) << k;
        EXPECT_EQ(tile->Caption(), std::to_string(k));
        EXPECT_EQ(tile->Tag(), k - 1);
        EXPECT_EQ(tile->Width(), 80) << k;
        EXPECT_EQ(tile->BevelInner(), TBevelCut::bvRaised) << k;
        EXPECT_EQ(tile->Font().Height(), -19) << k;
        if (k > 8) {
            EXPECT_EQ(Pos(At(k)), "-150,-150") << k;
        }
    }
    std::vector<int> cells = Cells(3);
    // A tile on top of another would leave fewer than nine different numbers.
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), 9u) << "eight tiles and the gap on nine cells";
    EXPECT_TRUE(SlideWindow->N3x3->Checked());
    EXPECT_TRUE(SlideWindow->Sound1->Checked());
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "0");
    EXPECT_TRUE(Sounds().empty()) << "the first scramble's click is swallowed";
    EXPECT_EQ(ReadSettings(), initest::NewFile("[Options]\nSlide Size=3\n"));

    // What the page shows: the counter on black, a tile, the vacant cell, the tick.
    TRect counter = SlideWindow->Panel3->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(counter.Left + 3, counter.Top + 3)), "000000");
    TRect tile = Tile(1)->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(tile.Left + 6, tile.Top + 6)), "C0C0C0");
    TRect board = SlideWindow->BtnPanel->RectInForm();
    // The last entry of cells is the gap; 40 pixels in is the middle of its 80 pixel cell, where
    // the bare panel shows.
    TPoint gap = Home(cells[8], 3);
    EXPECT_EQ(Hex(ScreenPixel(board.Left + gap.X + 40, board.Top + gap.Y + 40)), "808080");
    TRect start = SlideWindow->ImgStart->RectInForm();
    int green = 0;
    for (int y = start.Top; y < start.Bottom; ++y)
        for (int x = start.Left; x < start.Left + 30; ++x) {
            const std::uint32_t p = ScreenPixel(x, y);
            // Counts pixels with strong green and little red or blue, so the check does not hang
            // on one exact shade.
            green += ((p >> 16) & 0xFF) < 40 && ((p >> 8) & 0xFF) > 100 && (p & 0xFF) < 40;
        }
    EXPECT_GT(green, 10) << "the Start picture's green tick";

    // The timer fired once.
    Backend->Advance(5000);
    App->ProcessMessages();
    EXPECT_EQ(Tile(64), nullptr);
    EXPECT_FALSE(SlideWindow->Timer1->Enabled());
}

TEST_F(SlideTest, StoredSizeAndSoundAreRestored)
{
    struct Case {
        const char* File;
        int Size;
        bool Sound;
        const char* SizeWritten;
    } cases[] = {
        {"[Options]\nSlide Size=8\n", 8, true, "Slide Size=8"},
        {"[Options]\nSlide Size=9\nSlideSound=0\n", 3, false, "Slide Size=3"},
        {"[Options]\nSlide Size=abc\n", 3, true, "Slide Size=3"},
        {"[Options]\nSlide Size=5\nSlideSound=1\n", 5, true, "Slide Size=5"},
    };
    // Each case restarts the program around its own settings file. A size outside 3 to 8 or one
    // that is no number falls back to 3, and the file is corrected to match; a missing sound entry
    // means on.
    for (const Case& c : cases) {
        Stop();
        WriteSettings(c.File);
        Start(1920, 1080);
        Tick();
        EXPECT_EQ(SlideWindow->BoardSize(), c.Size) << c.File;
        EXPECT_EQ(SlideWindow->Sound1->Checked(), c.Sound) << c.File;
        TMenuItem* sizes[] = {SlideWindow->N3x3, SlideWindow->N4x4, SlideWindow->N5x5,
                              SlideWindow->N6x6, SlideWindow->N7x7, SlideWindow->N8x8};
        // An item's Tag holds its size, so exactly the matching item may be checked.
        for (TMenuItem* item : sizes)
            EXPECT_EQ(item->Checked(), item->Tag() == c.Size) << c.File << " " << item->Name();
        EXPECT_NE(ReadSettings().find(c.SizeWritten), std::string::npos) << c.File;
        int parked = 0;
        for (int k = 1; k <= 63; ++k)
            parked += Pos(At(k)) == "-150,-150";
        // Of 63 tiles, n * n - 1 are in play, which leaves 64 - n * n parked: 55 on 3 x 3 and none
        // on 8 x 8.
        EXPECT_EQ(parked, 64 - c.Size * c.Size) << c.File;
    }
}

// --- Moves and wins -------------------------------------------------------------------

TEST_F(SlideTest, APressBesideTheGapSlidesTheTileAndCountsWithAClick)
{
    ShowSlidePage();
    Tick();
    Arrange(3, 8); // tile 8 on (160, 160); the gap at (80, 160)
    PressTile(2);  // two cells above the gap
    EXPECT_EQ(Pos(At(2)), "80,0");
    // Forgets what was drawn so far, so that the list below holds the areas of the next move
    // alone.
    Window()->LastPresented.clear();

    PressTile(5); // above the gap
    EXPECT_EQ(Pos(At(5)), "80,160");
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "1");
    EXPECT_EQ(SlideWindow->Panel3->Tag(), 1);
    EXPECT_EQ(Sounds(), std::vector<std::size_t>{kClickBytes});
    // Only the two cells and the counter were drawn again.
    TRect board = SlideWindow->BtnPanel->RectInForm();
    // Tile 5 moves from (80, 80) to (80, 160), so its old and new cells together are 80 wide and
    // 160 high.
    TRect allowed = TRect::FromBounds(board.Left + 80, board.Top + 80, 80, 160);
    TRect counter = SlideWindow->Panel3->RectInForm();
    // A union equal to the larger rectangle means r lies wholly inside it.
    for (const TRect& r : Window()->LastPresented)
        EXPECT_TRUE(allowed.Union(r) == allowed || counter.Union(r) == counter)
            << "presented " << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height();

    // Nothing moves: far from the gap, diagonal to it, or a right press.
    for (int k : {1, 7, 3}) {
        TPoint before = At(k);
        PressTile(k);
        EXPECT_EQ(Pos(At(k)), Pos(before)) << "tile " << k;
    }
    // Tile 4 could move, so its staying put shows that the right button is what keeps it there.
    PressTile(4, TMouseButton::mbRight); // beside the gap now at (80, 80)
    EXPECT_EQ(Pos(At(4)), "0,80");
    EXPECT_TRUE(SlideWindow->PopupMenu1->IsOpen()) << "a right press opens the window's menu";
    SlideWindow->PopupMenu1->Dismiss();
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "1");
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(SlideTest, TheMoveThatCompletesTheBoardWinsAndLocksIt)
{
    ShowSlidePage();
    Tick();
    Arrange(3, 8);
    PressTile(8); // from (160, 160) to its home (80, 160)
    EXPECT_EQ(Pos(At(8)), "80,160");
    EXPECT_TRUE(SlideWindow->Locked());
    // The winning move is still a move: it counts and clicks before the win sounds.
    EXPECT_EQ((std::vector<std::size_t>{kClickBytes, kWinBytes}), Sounds()) << "click, then win";
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "1");
    // The gap is at (160, 160), right below tile 6, so only the lock can hold the tile back.
    PressTile(6); // beside the gap, but the board is locked
    EXPECT_EQ(Pos(At(6)), "160,80");
    EXPECT_EQ(Sounds().size(), 2u);

    // Start unlocks it with a new deal and a fresh counter.
    RandSeed(1);
    ClickOn(SlideWindow->ImgStart);
    EXPECT_FALSE(SlideWindow->Locked());
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "0");
    EXPECT_EQ(Sounds().back(), kClickBytes);
}

TEST_F(SlideTest, TilesOnTheLastColumnOrRowOf7x7NeverLeaveTheGrid)
{
    WriteSettings("[Options]\nSlide Size=7\n");
    Stop();
    Start(1920, 1080);
    ShowSlidePage();
    Tick();
    // Seven cells of 34 make 238, two pixels short of the 240 wide panel. A place at 238 is
    // therefore inside the panel and free of tiles, yet it is no cell.
    ASSERT_EQ(Tile(1)->Width(), 34);
    Arrange(7, 48); // the gap at (170, 204); x 238 and y 238 lie off the grid
    PressTile(7);  // (204, 0): right of it is "vacant" at x 238
    EXPECT_EQ(Pos(At(7)), "204,0");
    PressTile(43); // (0, 204): below it is "vacant" at y 238
    EXPECT_EQ(Pos(At(43)), "0,204");
    PressTile(48); // (204, 204) beside the gap
    EXPECT_EQ(Pos(At(48)), "170,204");
}

// --- The scramble -----------------------------------------------------------------------

TEST(SlideParity, AgreesWithASearchOfEvery3x3Board)
{
    const std::unordered_set<std::uint64_t> reachable = Reachable3x3();
    ASSERT_EQ(reachable.size(), 181440u);
    // The lowest order of the nine values, so next_permutation goes through all 362880 boards.
    std::vector<int> board = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int solvable = 0;
    do {
        std::vector<int> cells(9);
        // Turns the board into the form Cells gives: tile v goes to entry v - 1 and the gap, 0, to
        // entry 8.
        for (int cell = 0; cell < 9; ++cell)
            cells[static_cast<size_t>(board[static_cast<size_t>(cell)] == 0 ? 8 : board[static_cast<size_t>(cell)] - 1)] = cell;
        const bool rule = SlideDealSolvable(cells, 3);
        // The quick rule and the full search must agree on this board, whether it can be solved or
        // not.
        ASSERT_EQ(rule, reachable.count(CodeOfCells(cells)) == 1);
        solvable += rule;
    } while (std::next_permutation(board.begin(), board.end()));
    // Half of the 362880 orders, since a legal move can never reach the other half.
    EXPECT_EQ(solvable, 181440);
}

TEST(SlideParity, BoardsReachedByMovesAreSolvableAndOneSwapIsNot)
{
    // A fixed seed, so a walk that fails can be run again.
    std::mt19937 random(7);
    for (int n = 3; n <= 8; ++n)
        for (int walk = 0; walk < 20; ++walk) {
            // board[cell] = tile (0 the gap), moved at random from the solved board.
            std::vector<int> board(static_cast<size_t>(n * n));
            for (int i = 0; i < n * n - 1; ++i)
                board[static_cast<size_t>(i)] = i + 1;
            int gap = n * n - 1;
            for (int step = 0; step < 500; ++step) {
                int r = gap / n, c = gap % n, d = static_cast<int>(random() % 4);
                // d picks one of four steps: 0 down, 1 up, 2 right, 3 left. A step off the board
                // is skipped but still uses up one of the 500.
                int nr = r + (d == 0) - (d == 1), nc = c + (d == 2) - (d == 3);
                if (nr < 0 || nr >= n || nc < 0 || nc >= n)
                    continue;
                std::swap(board[static_cast<size_t>(gap)], board[static_cast<size_t>(nr * n + nc)]);
                gap = nr * n + nc;
            }
            // Captures the board by reference, so the second call below sees the two swapped
            // tiles.
            auto cellsOf = [&] {
                std::vector<int> cells(static_cast<size_t>(n * n));
                for (int cell = 0; cell < n * n; ++cell)
                    cells[static_cast<size_t>(board[static_cast<size_t>(cell)] == 0 ? n * n - 1 : board[static_cast<size_t>(cell)] - 1)] = cell;
                return cells;
            };
            EXPECT_TRUE(SlideDealSolvable(cellsOf(), n)) << n << "x" << n << " walk " << walk;
            // Two tiles trade places; the gap stays.
            std::vector<int> tiles;
            // The cells that hold a tile. The gap is left out because trading it with a tile could
            // be an ordinary move.
            for (int cell = 0; cell < n * n; ++cell)
                if (cell != gap)
                    tiles.push_back(cell);
            // One swap of two tiles with the gap in place changes the parity of the order, which
            // no series of moves can do, so the board becomes unsolvable.
            std::swap(board[static_cast<size_t>(tiles[0])], board[static_cast<size_t>(tiles.back())]);
            EXPECT_FALSE(SlideDealSolvable(cellsOf(), n)) << n << "x" << n << " walk " << walk << " swapped";
        }
}

TEST_F(SlideTest, EveryDealIsSolvableAndTheGapLandsAnywhere)
{
    const std::unordered_set<std::uint64_t> reachable = Reachable3x3();
    ShowSlidePage();
    Tick();
    // Fixes the whole series of deals, so the counts below come out the same on each run.
    RandSeed(20261222);
    for (int n = 3; n <= 8; ++n) {
        SlideWindow->MakeArray(n);
        std::set<int> gaps;
        std::set<std::uint64_t> distinct;
        // 3 x 3 gets more deals because their spread is measured too. For 8 x 8, 800 deals over 64
        // cells make a cell that never gets the gap very unlikely.
        const int deals = n == 3 ? 4000 : 800;
        for (int deal = 0; deal < deals; ++deal) {
            SlideWindow->ScrambleBtnClick(SlideWindow);
            std::vector<int> cells = Cells(n);
            ASSERT_TRUE(SlideDealSolvable(cells, n)) << n << "x" << n << " deal " << deal;
            gaps.insert(cells.back());
            if (n == 3) {
                // On 3 x 3 the deal is also looked up in the search result, which does not depend
                // on SlideDealSolvable.
                ASSERT_EQ(reachable.count(CodeOfCells(cells)), 1u) << "deal " << deal;
                distinct.insert(CodeOfCells(cells));
            }
        }
        EXPECT_EQ(gaps.size(), static_cast<size_t>(n * n)) << n << "x" << n << ": the gap can be anywhere";
        if (n == 3) {
            // Some repeats are expected: 4000 draws from 181440 boards give about 4000 * 4000 / (2
            // * 181440) = 44, so some 3956 different ones.
            EXPECT_GT(distinct.size(), 3900u) << "deals spread over the 181440 boards";
        }
    }
    Backend->PlayedSounds.clear();
}

TEST_F(SlideTest, StartPictureScramblesOnAClickAndShowsItsPressedFace)
{
    ShowSlidePage();
    Tick();
    TRect start = SlideWindow->ImgStart->RectInForm();
    // Pressed and held, so the picture can be compared with the pressed face before any click is
    // complete.
    Press(start.Left + 40, start.Top + 15);
    EXPECT_EQ(SlideWindow->ImgStart->Picture().Pixels().Pixel(40, 0),
              SlideWindow->ImgStartDown->Picture().Pixels().Pixel(40, 0));
    // Released elsewhere: raised again, no scramble.
    std::vector<int> before = Cells(3);
    // This point is off the picture, so press and release together make no click.
    Release(start.Left + 200, start.Top + 200);
    EXPECT_EQ(SlideWindow->ImgStart->Picture().Pixels().Pixel(40, 0),
              SlideWindow->ImgStartUp->Picture().Pixels().Pixel(40, 0));
    EXPECT_EQ(Cells(3), before);
    const size_t sounds = Sounds().size();
    // A click: counter 0, a click sound, the board playable.
    SlideWindow->Panel3->SetTag(9);
    ClickOn(SlideWindow->ImgStart);
    // The tag was set to 9 by hand just before, so 0 here must come from the scramble.
    EXPECT_EQ(SlideWindow->Panel3->Tag(), 0);
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "0");
    EXPECT_EQ(Sounds().size(), sounds + 1);
}

// --- The options menu and sounds ---------------------------------------------------------

TEST_F(SlideTest, OptionsOpensTheMenuBelowThePictureAlsoAfterTheWindowMoved)
{
    ShowSlidePage();
    Tick();
    auto expectBelowOptions = [&] {
        ClickOn(SlideWindow->ImgOptions);
        ASSERT_TRUE(SlideWindow->PopupMenu1->IsOpen());
        TRect options = SlideWindow->ImgOptions->RectInForm();
        // The menu's rectangle is in screen coordinates and the picture's in the form's, so the
        // form's origin has to be added.
        TPoint origin = AboutWindow->ClientOrigin();
        EXPECT_EQ(Pos({SlideWindow->PopupMenu1->MenuRect().Left, SlideWindow->PopupMenu1->MenuRect().Top}),
                  Pos({origin.X + options.Left, origin.Y + options.Top + 30}));
        // Closes the menu and pumps messages, so the next call starts with no menu open.
        SlideWindow->PopupMenu1->Dismiss();
        App->ProcessMessages();
    };
    expectBelowOptions();
    // Moves the window to (100, 40). A menu place worked out from the old origin would now be
    // wrong.
    Send(NativeEvents::Moved(100, 40));
    App->ProcessMessages();
    expectBelowOptions();

    // A right press anywhere in the window opens it at the pointer.
    TRect header = SlideWindow->Panel3->RectInForm();
    Click(header.Left + 5, header.Top + 5, TMouseButton::mbRight);
    ASSERT_TRUE(SlideWindow->PopupMenu1->IsOpen());
    // The window's new origin plus the point pressed in the form.
    EXPECT_EQ(Pos({SlideWindow->PopupMenu1->MenuRect().Left, SlideWindow->PopupMenu1->MenuRect().Top}),
              Pos({100 + header.Left + 5, 40 + header.Top + 5}));
}

TEST_F(SlideTest, SizeItemsRebuildOnlyForANewSizeAndClickTwice)
{
    ShowSlidePage();
    Tick();
    Arrange(3, 8);
    PressTile(8); // won and locked
    Backend->PlayedSounds.clear();

    // All size items share this handler and the sender decides the size. Still being locked
    // afterwards shows that choosing the current size deals nothing.
    SlideWindow->N3x3Click(SlideWindow->N3x3); // the size on the board
    EXPECT_TRUE(SlideWindow->Locked()) << "no scramble";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(SlideWindow->N3x3->Checked());

    SlideWindow->N3x3Click(SlideWindow->N5x5);
    EXPECT_EQ(SlideWindow->BoardSize(), 5);
    // 240 / 5 = 48. Tile 24 is the last one in play and tile 25 the first one parked.
    EXPECT_EQ(Tile(24)->Width(), 48);
    EXPECT_EQ(Pos(At(25)), "-150,-150");
    EXPECT_FALSE(SlideWindow->N3x3->Checked());
    EXPECT_TRUE(SlideWindow->N5x5->Checked());
    EXPECT_TRUE(SlideWindow->Sound1->Checked()) << "the sound item is no size item";
    EXPECT_TRUE(SlideWindow->BtnPanel->Visible());
    EXPECT_EQ(SlideWindow->Panel3->Caption(), "0");
    // One change of size gives two clicks, and the list was emptied beforehand.
    EXPECT_EQ((std::vector<std::size_t>{kClickBytes, kClickBytes}), Sounds());
    EXPECT_NE(ReadSettings().find("Slide Size=5"), std::string::npos);

    // From 8 x 8 down to 3 x 3 every tile gets 80 x 80, and 9 to 63 are parked.
    SlideWindow->N3x3Click(SlideWindow->N8x8);
    // 8 x 8 has all 63 tiles in play, so going straight to 3 x 3 must resize and park the ones
    // that drop out.
    SlideWindow->N3x3Click(SlideWindow->N3x3);
    for (int k = 1; k <= 63; ++k) {
        EXPECT_EQ(Tile(k)->Width(), 80) << k;
        if (k > 8) {
            EXPECT_EQ(Pos(At(k)), "-150,-150") << k;
        }
    }
}

TEST_F(SlideTest, SoundSwitchSilencesEverySoundAndIsStoredOnClose)
{
    ShowSlidePage();
    Tick();
    SlideWindow->Sound1Click(SlideWindow->Sound1);
    EXPECT_FALSE(SlideWindow->Sound1->Checked());
    Arrange(3, 8);
    PressTile(8); // a move and a win
    ClickOn(SlideWindow->ImgStart);
    // A move, a win and a scramble have all passed, and the first tick is silent anyway, so the
    // list must still be empty.
    EXPECT_TRUE(Sounds().empty());
    SlideWindow->Sound1Click(SlideWindow->Sound1);
    ClickOn(SlideWindow->ImgStart);
    EXPECT_EQ(Sounds(), std::vector<std::size_t>{kClickBytes}) << "on again with the next request";

    SlideWindow->Sound1Click(SlideWindow->Sound1);
    AboutWindow->Close();
    App->ProcessMessages();
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(SlideWindow, nullptr) << "closed and freed";
    // Sound was switched off again just before the close, so the 0 has to be the last state and
    // not the first.
    EXPECT_NE(ReadSettings().find("SlideSound=0"), std::string::npos) << ReadSettings();
    Stop();
    Start(1920, 1080);
    // The restart reads the stored switch back.
    Tick();
    EXPECT_FALSE(SlideWindow->Sound1->Checked());
}

TEST(SlideSounds, BrokenOrMissingImagesAreSilence)
{
    // Borrowed from the application and valid only inside the block below, which ends the
    // application on purpose before the checks without a sink.
    THeadlessBackend* backend = nullptr;
    {
        auto b = std::make_unique<THeadlessBackend>();
        backend = b.get();
        THeadlessApplication app(std::move(b));
        const EmbeddedResource* click = FindEmbeddedResource("click", "wave");
        ASSERT_NE(click, nullptr);
        ASSERT_EQ(click->Size, kClickBytes);
        // A copy, since the cases change bytes and the embedded image must stay whole for the
        // calls further down.
        std::vector<std::uint8_t> image(click->Data, click->Data + click->Size);
        // The offsets follow the usual 44-byte WAVE header: 16 is the size of the fmt chunk, 20
        // the format with 1 for PCM, 34 the bits per sample and 40 the size of the data. Two bytes
        // of 0xFF at 40 claim at least 65535 bytes of an image of 1264, and a cut at 30 ends
        // inside the fmt chunk.
        struct Case {
            const char* Name;
            std::function<void(std::vector<std::uint8_t>&)> Break;
            bool Plays;
        } cases[] = {
            {"as it is", [](auto&) {}, true},
            {"not RIFF", [](auto& v) { v[0] = 'X'; }, false},
            {"not PCM", [](auto& v) { v[20] = 2; }, false},
            {"12 bits", [](auto& v) { v[34] = 12; }, false},
            {"data longer than the image", [](auto& v) { v[40] = 0xFF; v[41] = 0xFF; }, false},
            {"fmt chunk past the end", [](auto& v) { v[16] = 0xFF; v[17] = 0xFF; v[18] = 0xFF; }, false},
            {"cut short", [](auto& v) { v.resize(30); }, false},
        };
        for (const Case& c : cases) {
            std::vector<std::uint8_t> v = image;
            c.Break(v);
            TWaveInfo info;
            EXPECT_EQ(ReadWaveInfo(v.data(), v.size(), info), c.Plays) << c.Name;
        }
        EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(click->Data), SND_ASYNC | SND_MEMORY), TRUE);
        // Without SND_MEMORY the pointer counts as a file name, not as an image.
        EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(click->Data), SND_ASYNC), FALSE) << "file names are not played";
        // A resource that is no WAVE image.
        const EmbeddedResource* form = FindEmbeddedResource("SlideWindow", "FORM");
        EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(form->Data), SND_ASYNC | SND_MEMORY), FALSE);
        // Three calls were made but just the first may have reached the backend.
        EXPECT_EQ(backend->PlayedSounds, std::vector<std::size_t>{kClickBytes});
    }
    EXPECT_EQ(CurrentSoundSink(), nullptr) << "the application unregisters its sink";
    const EmbeddedResource* click = FindEmbeddedResource("CLICK", "WAVE");
#ifdef _WIN32
    // Without a sink the system's own call plays it.
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(click->Data), SND_ASYNC | SND_MEMORY), TRUE) << "no sink: winmm";
#else
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(click->Data), SND_ASYNC | SND_MEMORY), FALSE) << "no sink: silence";
#endif
}

// --- Refused settings writes -----------------------------------------------------------------

TEST_F(SlideTest, RefusedWriteAtTheFirstTickLeavesTheTilesUnbuiltAndLocked)
{
    // The size reads 4, but its write changes the line (the blank goes): a write.
    WriteSettings("[Options]\nSlide Size=4 \n");
    // Made read-only before the tick, which is when the size is written.
    MakeSettingsReadOnly();
    ShowSlidePage();
    Tick();
    ASSERT_EQ(App->ShownMessages(), std::vector<std::string>{"Unable to write to " + SettingsPath()});
    // The refused write stops the tick after the tiles are made and before they are placed or
    // sized, so they are all still at their starting bounds.
    for (int k = 1; k <= 63; ++k) {
        EXPECT_EQ(Pos(At(k)), "0,0") << k;
        EXPECT_EQ(Tile(k)->Width(), 30) << k;
    }
    EXPECT_TRUE(SlideWindow->Locked());
    // No item is checked either, since that step also comes after the write.
    for (TMenuItem* item : {SlideWindow->N3x3, SlideWindow->N4x4, SlideWindow->N8x8})
        EXPECT_FALSE(item->Checked()) << item->Name();
    Backend->Advance(2000);
    App->ProcessMessages();
    EXPECT_EQ(App->ShownMessages().size(), 1u) << "the timer does not fire again";
}

// A write of the size the file already holds writes nothing, so a read-only
// settings file holding it builds the board without a box.
TEST_F(SlideTest, ReadOnlySettingsHoldingTheSizeBuildTheBoardAtTheFirstTick)
{
    WriteSettings("[Options]\nSlide Size=4\n");
    MakeSettingsReadOnly();
    ShowSlidePage();
    Tick();
    // No message box means that no write was tried, although the file would have refused one.
    EXPECT_TRUE(App->ShownMessages().empty());
    EXPECT_FALSE(SlideWindow->Locked());
    EXPECT_TRUE(SlideWindow->N4x4->Checked());
}

TEST_F(SlideTest, RefusedWriteOfANewSizeLeavesTheBoardHiddenUntilStart)
{
    ShowSlidePage();
    Tick();
    MakeSettingsReadOnly();
    // The handler is called directly here, so SafeCall stands in for the message loop and turns
    // the failed write into a shown message.
    App->SafeCall([&] { SlideWindow->N3x3Click(SlideWindow->N6x6); });
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"Unable to write to " + SettingsPath()});
    // The check mark moves and the board is hidden before the write, while the tiles are resized
    // after it, so a refusal leaves this mix.
    EXPECT_TRUE(SlideWindow->N6x6->Checked());
    EXPECT_FALSE(SlideWindow->BtnPanel->Visible());
    EXPECT_EQ(Tile(1)->Width(), 80) << "no tile resized";
    ClickOn(SlideWindow->ImgStart);
    EXPECT_TRUE(SlideWindow->BtnPanel->Visible()) << "the next scramble shows it again";
}

TEST_F(SlideTest, ARefusedWriteOnCloseIsShownOnceAndTheProgramStillEnds)
{
    ShowSlidePage();
    Tick();
    MakeSettingsReadOnly();
    AboutWindow->Close();
    App->ProcessMessages();
    // Exactly one message: the close must neither repeat it nor be stopped by it.
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>{"Unable to write to " + SettingsPath()});
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(SlideWindow, nullptr);
    EXPECT_EQ(ReadSettings(), initest::NewFile("[Options]\nSlide Size=3\n"));
}

TEST(SlideWindowAlone, ARefusedWriteInItsOwnCloseIsShownAndItStillCloses)
{
    initest::TempDir dir;
    // The settings file is found beside the executable, so this points it into the temporary
    // folder.
    SetSettingsExecutablePath(dir.File("quillmere"));
    initest::WriteFile(dir.File("quillmere.ini"), "[Options]\n");
    ASSERT_EQ(chmod(dir.File("quillmere.ini").c_str(), 0444), 0);
    {
        THeadlessApplication app(std::make_unique<THeadlessBackend>());
        TSlideWindow* window = CreateForm<TSlideWindow>(&app);
        // Set by hand because there is no about window here to do it; the test then checks that
        // closing sets it back to null.
        SlideWindow = window;
        window->Close();
        app.ProcessMessages();
        EXPECT_EQ(app.ShownMessages(), std::vector<std::string>{"Unable to write to " + dir.File("quillmere.ini")});
        EXPECT_EQ(SlideWindow, nullptr) << "freed";
    }
    SetSettingsExecutablePath("");
}

// A Quit that the size change's own ProcessMessages picks up closes the about
// window; the slide window it releases is freed only once the menu's handler
// has returned, not under it.
TEST_F(SlideTest, AQuitDuringASizeChangeFreesTheWindowAfterTheHandler)
{
    ShowSlidePage();
    Tick();
    // Only queued, not pumped, so the first to meet it is the ProcessMessages call inside the size
    // change.
    Backend->Push(NativeEvents::Quit());
    App->SafeCall([] { SlideWindow->N3x3Click(SlideWindow->N5x5); });
    // The freeing waits in the queue until the handler is done, so one more pump is needed before
    // the pointer is checked.
    App->ProcessMessages();
    EXPECT_EQ(SlideWindow, nullptr);
    EXPECT_TRUE(App->Terminated());
}
