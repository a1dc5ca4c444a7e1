#include "tetris/Tetris1.h"

#include <cstring>

#include "platform/vcl/Application.h"
#include "platform/vcl/Handlers.h"
#include "platform/vcl/ScopeExit.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TemporaryChange.h"
#include "platform/win32/User.h"
#include "settings/Ini_U.h"

TTetrisWindow* TetrisWindow = nullptr;

TGlassGrid PaintedGlass = {};

const TColor CellColors[8] = {clNavy, clSilver, clRed, clLime, clBlue, clFuchsia, clAqua, clYellow};

namespace {

// Geometry of the drawing, in client pixels.
constexpr int kGlassLeft = 80;
constexpr int kGlassTop = 6;
constexpr int kGlassCell = 14;
constexpr int kPreviewCell = 9;
constexpr int kPreviewRows = 2;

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
    FModel.OnDrawChanges = [this] { IncrementalRepaint(); };
    FModel.OnRestartFall = [this] { RestartFall(); };
    FModel.OnFallInterval = [this](unsigned ms) { Timer1->SetInterval(ms); };
    FModel.OnGameOver = [this] { GameOver(); };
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
    Timer1->SetInterval(TTetrisModel::IntervalFor(6.5L, FLevel));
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

// --- What the rules ask of the window ----------------------------------------------------

void TTetrisWindow::RestartFall()
{
    // Enabling starts a fresh interval.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TTetrisWindow::GameOver()
{
    Application->MessageBox("Glass is full... Game over!", "Information");
    std::memset(PaintedGlass, CellUnpainted, sizeof PaintedGlass);
    Timer1->SetEnabled(false);
    SetMoveButtons(false);
    SpeedButton5->SetEnabled(true);
    SpeedButton6->SetEnabled(false);
    SpeedButton7->SetEnabled(false);
}
