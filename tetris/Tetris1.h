#pragma once
// The falling-blocks game: the game window that the about window docks on its
// "Tetris" page, the rules that its timer, keys and buttons drive, and the
// incremental drawing of the glass and the preview of the next figure.
#include <cstdint>

#include "platform/vcl/Bevel.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// --- The grids -------------------------------------------------------------------
// Rows and columns are numbered from 1, row 1 at the top and column 1 at the
// left, as the rules speak of them; GlassCell and FigureCell translate.

inline constexpr int GlassRows = 23;
inline constexpr int GlassCols = 20;
inline constexpr int FigureSize = 4;
inline constexpr int FigureKinds = 7;
// A PaintedGlass value that no glass cell holds: the cell is drawn again.
inline constexpr std::uint8_t CellUnpainted = 255;

using TGlassGrid = std::uint8_t[GlassRows][GlassCols];
using TFigureGrid = std::uint8_t[FigureSize][FigureSize];

// 0 an empty cell, 1 to 7 a block of that colour value. The fixed blocks and,
// most of the time, the cells of the falling figure.
extern TGlassGrid Glass;
// What was last drawn for each glass cell.
extern TGlassGrid PaintedGlass;
// The current figure: its colour value in each occupied cell.
extern TFigureGrid CurFigure;
// The seven figures in their starting shape, pushed to the top-left corner; 1 = cell.
extern const TFigureGrid FigureTemplates[FigureKinds];
// Points for the landing of a figure of each kind.
extern const int LandingPoints[FigureKinds];
// Colour of each cell value; 0 is an empty glass cell.
extern const TColor CellColors[8];

inline std::uint8_t& GlassCell(TGlassGrid& grid, int row, int col) { return grid[row - 1][col - 1]; }
inline std::uint8_t& FigureCell(TFigureGrid& grid, int row, int col) { return grid[row - 1][col - 1]; }

// What PlaceFigure undoes when the figure does not fit.
enum TPlaceMode { pmFall, pmLeft, pmRight };

class TTetrisWindow : public TForm {
public:
    explicit TTetrisWindow(TComponent* owner);
    ~TTetrisWindow() override;
    const char* ClassName() const override { return "TTetrisWindow"; }

    // --- Controls of the form description ---
    TSpeedButton* SpeedButton1 = nullptr; // move left
    TSpeedButton* SpeedButton2 = nullptr; // turn
    TSpeedButton* SpeedButton3 = nullptr; // move right
    TSpeedButton* SpeedButton4 = nullptr; // drop
    TSpeedButton* SpeedButton5 = nullptr; // Start
    TSpeedButton* SpeedButton6 = nullptr; // Pause
    TSpeedButton* SpeedButton7 = nullptr; // Reset
    TSpeedButton* SpeedButton8 = nullptr; // Close (hidden)
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TBevel* Bevel3a = nullptr;
    TBevel* Bevel4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr; // level value
    TLabel* Label4 = nullptr; // score value
    TTimer* Timer1 = nullptr;

    // --- Handlers ---
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormPaint(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton7Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);

    // --- The rules ---
    // Extent of the current figure: the highest column and row numbers that
    // hold a cell, 0 for an empty figure.
    std::uint8_t FigureWidth() const;
    std::uint8_t FigureHeight() const;
    void ColorFigure();
    void NewFigure();
    void EraseFigure();
    // The callers have erased the figure and moved it; true when it was
    // written into the glass, otherwise the move is undone as Mode says.
    bool PlaceFigure(TPlaceMode Mode);
    void RemoveFullRows();
    void BuildTurnedFigure();
    void TurnFigure();
    void MoveFigureLeft();
    void MoveFigureRight();
    void DropFigure();
    void ClearGame();
    // The game step of one timer event.
    void GameTick();

    // --- The game state ---
    // Read and set directly by the tests, which build positions cell by cell.
    std::uint8_t FLevel = 1;
    std::int32_t FScore = 0;
    bool FTickBusy = false;
    bool FKeyBusy = false;
    bool FFalling = false;
    std::uint8_t FFigureKind = 0;
    std::uint8_t FFigureCol = 0; // figure column c lies in glass column FFigureCol + c
    std::uint8_t FFigureRow = 0; // figure row r lies in glass row FFigureRow + r
    std::uint8_t FTurn = 3;
    std::uint8_t FNextColor = 1;
    std::uint8_t FFigureColor = 1;
    std::uint8_t FNextKind = 0;
    std::int32_t FPreviewTop = 0;
    std::int32_t FPreviewLeft = 0;
    bool FFullRepaint = true;

private:
    // Draws PlaceFigure's and ClearGame's changes: only the cells that differ
    // from PaintedGlass, and the preview.
    void IncrementalRepaint();
    // The score's level, once the figure has landed.
    void SetLevelFromScore();
    void SetMoveButtons(bool enabled);
};

extern TTetrisWindow* TetrisWindow;
