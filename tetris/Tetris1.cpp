#include "tetris/Tetris1.h"

#include <cmath>
#include <cstring>

#include "platform/vcl/Application.h"
#include "platform/vcl/Handlers.h"
#include "platform/vcl/ScopeExit.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TemporaryChange.h"
#include "platform/win32/User.h"
#include "settings/Ini_U.h"

TTetrisWindow* TetrisWindow = nullptr;

TGlassGrid Glass = {};
TGlassGrid PaintedGlass = {};
TFigureGrid CurFigure = {};

const TFigureGrid FigureTemplates[FigureKinds] = {
    {{0, 1, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // T, stem up
    {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // L, foot at the left
    {{1, 1, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // L, foot at the right
    {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // Z
    {{0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // S
    {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // bar
    {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // square
};

const int LandingPoints[FigureKinds] = {10, 30, 30, 25, 25, 15, 20};

const TColor CellColors[8] = {clNavy, clSilver, clRed, clLime, clBlue, clFuchsia, clAqua, clYellow};

namespace {

// Geometry of the drawing, in client pixels.
constexpr int kGlassLeft = 80;
constexpr int kGlassTop = 6;
constexpr int kGlassCell = 14;
constexpr int kPreviewCell = 9;
constexpr int kPreviewRows = 2;

bool InGlass(int row, int col) { return row >= 1 && row <= GlassRows && col >= 1 && col <= GlassCols; }

bool RowIsFull(int row)
{
    for (int c = 1; c <= GlassCols; ++c)
        if (GlassCell(Glass, row, c) == 0)
            return false;
    return true;
}

// One cell of size S with its top-left corner at (L, T): an occupied cell is a
// block of its colour with gray left and bottom edges and white top and right
// ones; an empty cell is filled with the empty colour.
void DrawCell(TCanvas& canvas, int L, int T, int S, bool occupied, TColor color)
{
    const int R = L + S, B = T + S;
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = color;
    if (!occupied) {
        canvas.FillRect({L, T, R, B});
        return;
    }
    canvas.FillRect({L + 1, T + 1, R - 1, B - 1});
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clGray;
    canvas.MoveTo(L, T);
    canvas.LineTo(L, B - 1);
    canvas.LineTo(R - 1, B - 1);
    canvas.Pen.Color = clWhite;
    canvas.LineTo(R - 1, T);
    canvas.LineTo(L, T);
}

// The fall interval of a level in milliseconds: (base - level) x 100, taken to
// the nearest integer.
unsigned IntervalFor(long double base, int level)
{
    return static_cast<unsigned>(std::lround((base - level) * 100.0L));
}

} // namespace

// --- Creation and close ------------------------------------------------------------

TTetrisWindow::TTetrisWindow(TComponent* owner) : TForm(owner)
{
    LoadForm("TetrisWindow", {
        {"FormCreate", Bind(this, &TTetrisWindow::FormCreate)},
        {"FormClose", Bind(this, &TTetrisWindow::FormClose)},
        {"FormKeyDown", Bind(this, &TTetrisWindow::FormKeyDown)},
        {"FormPaint", Bind(this, &TTetrisWindow::FormPaint)},
        {"Timer1Timer", Bind(this, &TTetrisWindow::Timer1Timer)},
        {"SpeedButton1Click", Bind(this, &TTetrisWindow::SpeedButton1Click)},
        {"SpeedButton2Click", Bind(this, &TTetrisWindow::SpeedButton2Click)},
        {"SpeedButton3Click", Bind(this, &TTetrisWindow::SpeedButton3Click)},
        {"SpeedButton4Click", Bind(this, &TTetrisWindow::SpeedButton4Click)},
        {"SpeedButton5Click", Bind(this, &TTetrisWindow::SpeedButton5Click)},
        {"SpeedButton6Click", Bind(this, &TTetrisWindow::SpeedButton6Click)},
        {"SpeedButton7Click", Bind(this, &TTetrisWindow::SpeedButton7Click)},
        {"SpeedButton8Click", Bind(this, &TTetrisWindow::SpeedButton8Click)},
    });
    Field(SpeedButton1, "SpeedButton1");
    Field(SpeedButton2, "SpeedButton2");
    Field(SpeedButton3, "SpeedButton3");
    Field(SpeedButton4, "SpeedButton4");
    Field(SpeedButton5, "SpeedButton5");
    Field(SpeedButton6, "SpeedButton6");
    Field(SpeedButton7, "SpeedButton7");
    Field(SpeedButton8, "SpeedButton8");
    Field(Bevel1, "Bevel1");
    Field(Bevel2, "Bevel2");
    Field(Bevel3a, "Bevel3a");
    Field(Bevel4, "Bevel4");
    Field(Label1, "Label1");
    Field(Label2, "Label2");
    Field(Label3, "Label3");
    Field(Label4, "Label4");
    Field(Timer1, "Timer1");
}

TTetrisWindow::~TTetrisWindow()
{
    if (TetrisWindow == this)
        TetrisWindow = nullptr;
}

void TTetrisWindow::FormCreate(TObject*)
{
    // 1. The placement of the last run.
    RestoreWindowPlacement(*this, true);
    // 2. Everything is drawn at the first paint.
    std::memset(PaintedGlass, CellUnpainted, sizeof PaintedGlass);
    FFullRepaint = true;
    // 3. and 4. The glass area gives the window its size, whatever was restored.
    Bevel3a->SetTop(2);
    Bevel3a->SetLeft(76);
    Bevel3a->SetWidth(288);
    Bevel3a->SetHeight(330);
    SetClientSize(Bevel3a->Left() + Bevel3a->Width() + 5, Bevel3a->Top() + Bevel3a->Height() + 5);
    // 5. The preview sits under the Reset button.
    FPreviewTop = SpeedButton7->Top() + SpeedButton7->Height() + 8;
    FPreviewLeft = SpeedButton7->Left() + SpeedButton7->Width() / 4;
    // 6. Level 1; the first figures fall at 550 ms, until the first landing.
    FLevel = 1;
    Timer1->SetInterval(IntervalFor(6.5L, FLevel));
    // 7. and 8.
    FScore = 0;
    FTickBusy = false;
    FKeyBusy = false;
    FFalling = false;
    Label3->SetCaption("1");
    Label4->SetCaption("0");
    // 9. The first next figure.
    Randomize();
    FNextKind = static_cast<std::uint8_t>(Random(FigureKinds));
    FNextColor = static_cast<std::uint8_t>(Random(7) + 1);
}

void TTetrisWindow::FormClose(TObject*, TCloseAction& Action)
{
    SaveWindowPlacement(*this, true);
    Action = TCloseAction::caFree;
}

// --- Timer, keys and buttons ----------------------------------------------------------

void TTetrisWindow::Timer1Timer(TObject*)
{
    // The modal game-over box keeps the loop running: a tick that comes
    // meanwhile is dropped.
    if (FTickBusy)
        return;
    // Cleared when the tick ends, also when it fails: the game goes on.
    const TTemporaryChange<bool> busy(FTickBusy, true);
    // The labels show the values as of the start of the tick.
    int shown = 0;
    if (!TryStrToInt(Label3->Caption(), shown) || shown != FLevel)
        Label3->SetCaption(IntToStr(FLevel));
    if (!TryStrToInt(Label4->Caption(), shown) || shown != FScore)
        Label4->SetCaption(IntToStr(FScore));
    GameTick();
}

void TTetrisWindow::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState)
{
    if (FKeyBusy)
        return;
    const TTemporaryChange<bool> busy(FKeyBusy, true);
    // Keys act whenever a figure falls, whatever the timer and the buttons say.
    if (FFalling) {
        switch (Key) {
        case VK_SPACE:
        case VK_DOWN: DropFigure(); break;
        case VK_LEFT: MoveFigureLeft(); break;
        case VK_UP: TurnFigure(); break;
        case VK_RIGHT: MoveFigureRight(); break;
        default: break;
        }
    }
}

// A button command runs with the timer stopped; enabling it again restarts the
// interval, so the figure falls one full interval after each click. The timer
// is enabled again also when the command fails, so the game goes on.
void TTetrisWindow::SpeedButton1Click(TObject*)
{
    Timer1->SetEnabled(false);
    const TScopeExit enable([this] { Timer1->SetEnabled(true); });
    if (FFalling)
        MoveFigureLeft();
}

void TTetrisWindow::SpeedButton2Click(TObject*)
{
    Timer1->SetEnabled(false);
    const TScopeExit enable([this] { Timer1->SetEnabled(true); });
    if (FFalling)
        TurnFigure();
}

void TTetrisWindow::SpeedButton3Click(TObject*)
{
    Timer1->SetEnabled(false);
    const TScopeExit enable([this] { Timer1->SetEnabled(true); });
    if (FFalling)
        MoveFigureRight();
}

void TTetrisWindow::SpeedButton4Click(TObject*)
{
    Timer1->SetEnabled(false);
    const TScopeExit enable([this] { Timer1->SetEnabled(true); });
    if (FFalling)
        DropFigure();
}

void TTetrisWindow::SetMoveButtons(bool enabled)
{
    SpeedButton1->SetEnabled(enabled);
    SpeedButton2->SetEnabled(enabled);
    SpeedButton3->SetEnabled(enabled);
    SpeedButton4->SetEnabled(enabled);
}

void TTetrisWindow::SpeedButton5Click(TObject*)
{
    Timer1->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
    SetMoveButtons(true);
    SpeedButton6->SetEnabled(true);
    SpeedButton7->SetEnabled(true);
}

void TTetrisWindow::SpeedButton6Click(TObject*)
{
    // Pause and continue; Pause itself stays enabled and Start disabled.
    const bool run = !Timer1->Enabled();
    Timer1->SetEnabled(run);
    SetMoveButtons(run);
    SpeedButton7->SetEnabled(run);
}

void TTetrisWindow::SpeedButton7Click(TObject*)
{
    Timer1->SetEnabled(false);
    const TScopeExit enable([this] { Timer1->SetEnabled(true); });
    ClearGame();
}

void TTetrisWindow::SpeedButton8Click(TObject*) { Close(); }

// --- Drawing ---------------------------------------------------------------------------

// Cells are drawn straight onto the window: those whose value differs from
// what PaintedGlass says was drawn last (every one in a full repaint), then
// the preview of the next figure.
void TTetrisWindow::FormPaint(TObject*)
{
    TCanvas& canvas = Canvas();
    if (FFullRepaint)
        std::memset(PaintedGlass, CellUnpainted, sizeof PaintedGlass);
    for (int r = 1; r <= GlassRows; ++r)
        for (int c = 1; c <= GlassCols; ++c) {
            const std::uint8_t value = GlassCell(Glass, r, c);
            if (value == GlassCell(PaintedGlass, r, c))
                continue;
            DrawCell(canvas, kGlassLeft + kGlassCell * (c - 1), kGlassTop + kGlassCell * (r - 1), kGlassCell,
                     value != 0, CellColors[value < 8 ? value : 0]);
        }
    const TFigureGrid& next = FigureTemplates[FNextKind % FigureKinds];
    const TColor color = CellColors[FNextColor < 8 ? FNextColor : 0];
    for (int r = 1; r <= kPreviewRows; ++r)
        for (int c = 1; c <= FigureSize; ++c) {
            const bool occupied = next[r - 1][c - 1] != 0;
            DrawCell(canvas, FPreviewLeft + kPreviewCell * (c - 1), FPreviewTop + kPreviewCell * (r - 1), kPreviewCell,
                     occupied, occupied ? color : clSilver);
        }
    std::memcpy(PaintedGlass, Glass, sizeof Glass);
}

void TTetrisWindow::IncrementalRepaint()
{
    FFullRepaint = false;
    // Every other paint (the paint cycle's) is a full one, also after a
    // failed drawing here.
    const TScopeExit full([this] { FFullRepaint = true; });
    FormPaint(this);
}

// --- The rules ---------------------------------------------------------------------------

std::uint8_t TTetrisWindow::FigureWidth() const
{
    std::uint8_t width = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (CurFigure[r - 1][c - 1] != 0 && c > width)
                width = static_cast<std::uint8_t>(c);
    return width;
}

std::uint8_t TTetrisWindow::FigureHeight() const
{
    std::uint8_t height = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (CurFigure[r - 1][c - 1] != 0 && r > height)
                height = static_cast<std::uint8_t>(r);
    return height;
}

void TTetrisWindow::ColorFigure()
{
    for (auto& row : CurFigure)
        for (std::uint8_t& cell : row)
            if (cell != 0)
                cell = FFigureColor;
}

void TTetrisWindow::NewFigure()
{
    Timer1->SetEnabled(false);
    FFigureKind = FNextKind;
    FFigureColor = FNextColor;
    // The box starts at glass column 6, row 1.
    FFigureCol = 5;
    FFigureRow = 0;
    FTurn = 3;
    std::memcpy(CurFigure, FigureTemplates[FFigureKind], sizeof CurFigure);
    ColorFigure();
    FNextKind = static_cast<std::uint8_t>(Random(FigureKinds));
    FNextColor = static_cast<std::uint8_t>(Random(7) + 1);
    // Enabling starts a fresh interval.
    Timer1->SetEnabled(true);
}

void TTetrisWindow::EraseFigure()
{
    const int width = FigureWidth(), height = FigureHeight();
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c)
            if (FigureCell(CurFigure, r, c) != 0 && InGlass(FFigureRow + r, FFigureCol + c))
                GlassCell(Glass, FFigureRow + r, FFigureCol + c) = 0;
}

bool TTetrisWindow::PlaceFigure(TPlaceMode Mode)
{
    // A figure that cannot fall further stays where it is: at row offset 0
    // there is no row above to go back to.
    auto undo = [&] {
        switch (Mode) {
        case pmFall:
            if (FFigureRow > 0)
                --FFigureRow;
            break;
        case pmLeft: ++FFigureCol; break;
        case pmRight: --FFigureCol; break;
        }
    };
    // 1. The floor.
    if (Mode == pmFall && FigureHeight() + FFigureRow > GlassRows) {
        undo();
        return false;
    }
    // 2. A figure that sticks out on the right (after a turn) moves left.
    if (Mode == pmFall)
        while (FigureWidth() + FFigureCol > GlassCols)
            --FFigureCol;
    // 3. Fixed cells; a cell outside the glass counts as taken.
    const int width = FigureWidth(), height = FigureHeight();
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c) {
            if (FigureCell(CurFigure, r, c) == 0)
                continue;
            const int row = FFigureRow + r, col = FFigureCol + c;
            if (!InGlass(row, col) || GlassCell(Glass, row, col) != 0) {
                undo();
                return false;
            }
        }
    // 4. and 5.
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c)
            if (FigureCell(CurFigure, r, c) != 0)
                GlassCell(Glass, FFigureRow + r, FFigureCol + c) = FigureCell(CurFigure, r, c);
    IncrementalRepaint();
    return true;
}

void TTetrisWindow::RemoveFullRows()
{
    // The current figure never counts.
    EraseFigure();
    // Top to bottom, so all full rows go in one pass: the rows above a full
    // one come down a row, and the top row is left empty.
    for (int i = 1; i <= GlassRows; ++i) {
        if (!RowIsFull(i))
            continue;
        for (int k = i; k >= 2; --k)
            std::memcpy(Glass[k - 1], Glass[k - 2], GlassCols);
        std::memset(Glass[0], 0, GlassCols);
    }
    PlaceFigure(pmFall);
}

void TTetrisWindow::BuildTurnedFigure()
{
    std::memcpy(CurFigure, FigureTemplates[FFigureKind], sizeof CurFigure);
    // FTurn + 1 quarter turns clockwise: new (r, c) takes old (5 - c, r).
    for (int turn = 0; turn <= FTurn; ++turn) {
        TFigureGrid old;
        std::memcpy(old, CurFigure, sizeof old);
        for (int r = 1; r <= FigureSize; ++r)
            for (int c = 1; c <= FigureSize; ++c)
                FigureCell(CurFigure, r, c) = FigureCell(old, 5 - c, r);
    }
    ColorFigure();
    // Pushed to the top-left corner of its box.
    auto rowEmpty = [] {
        for (int c = 1; c <= FigureSize; ++c)
            if (FigureCell(CurFigure, 1, c) != 0)
                return false;
        return true;
    };
    auto colEmpty = [] {
        for (int r = 1; r <= FigureSize; ++r)
            if (FigureCell(CurFigure, r, 1) != 0)
                return false;
        return true;
    };
    for (int guard = 0; guard < FigureSize && rowEmpty(); ++guard) {
        std::memmove(CurFigure[0], CurFigure[1], 3 * FigureSize);
        std::memset(CurFigure[3], 0, FigureSize);
    }
    for (int guard = 0; guard < FigureSize && colEmpty(); ++guard)
        for (auto& row : CurFigure) {
            std::memmove(row, row + 1, 3);
            row[3] = 0;
        }
}

void TTetrisWindow::TurnFigure()
{
    EraseFigure();
    const std::uint8_t turn = FTurn;
    FTurn = FTurn == 0 ? 3 : FTurn - 1;
    BuildTurnedFigure();
    if (PlaceFigure(pmFall))
        return;
    // It does not fit: the previous shape, where the failed placement left it.
    FTurn = turn;
    BuildTurnedFigure();
    PlaceFigure(pmFall);
}

void TTetrisWindow::MoveFigureLeft()
{
    if (FFigureCol == 0)
        return;
    EraseFigure();
    --FFigureCol;
    PlaceFigure(pmLeft);
}

void TTetrisWindow::MoveFigureRight()
{
    if (FigureWidth() + FFigureCol >= GlassCols)
        return;
    EraseFigure();
    ++FFigureCol;
    PlaceFigure(pmRight);
}

void TTetrisWindow::DropFigure()
{
    // The figure comes to rest out of the glass after the last failed step;
    // the next fall step lands it.
    do {
        EraseFigure();
        ++FFigureRow;
    } while (PlaceFigure(pmFall));
    FScore += 5;
}

void TTetrisWindow::ClearGame()
{
    EraseFigure();
    FFalling = false;
    FLevel = 1;
    FScore = 0;
    std::memset(Glass, 0, sizeof Glass);
    IncrementalRepaint();
}

void TTetrisWindow::SetLevelFromScore()
{
    // Each true test overrides the one before; 300 or less keeps the level.
    if (FScore > 300) FLevel = 2;
    if (FScore > 700) FLevel = 3;
    if (FScore > 1300) FLevel = 4;
    if (FScore > 2000) FLevel = 5;
    if (FScore > 3000) FLevel = 6;
    if (FScore > 5000) FLevel = 7;
}

void TTetrisWindow::GameTick()
{
    if (!FFalling) {
        // Spawn step: the next figure comes into play.
        NewFigure();
        if (!PlaceFigure(pmFall)) {
            Application->MessageBox("Glass is full... Game over!", "Information");
            std::memset(PaintedGlass, CellUnpainted, sizeof PaintedGlass);
            Timer1->SetEnabled(false);
            SetMoveButtons(false);
            SpeedButton5->SetEnabled(true);
            SpeedButton6->SetEnabled(false);
            SpeedButton7->SetEnabled(false);
            ClearGame();
        }
        FFalling = true;
    } else {
        // Fall step: one row down, or the figure has landed.
        EraseFigure();
        ++FFigureRow;
        if (!PlaceFigure(pmFall)) {
            FScore += LandingPoints[FFigureKind];
            SetLevelFromScore();
            Timer1->SetInterval(IntervalFor(7.1L, FLevel));
            FFalling = false;
        }
    }
    // Rows that the last landing completed go now.
    RemoveFullRows();
}
