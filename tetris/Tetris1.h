#pragma once
// The falling-blocks game: the game window that the about window docks on its
// "Tetris" page, whose timer, keys and buttons drive the rules (TetrisModel.h),
// and the incremental drawing of the glass and the preview of the next figure.
#include <cstdint>

#include "platform/vcl/Bevel.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tetris/TetrisModel.h"

// A PaintedGlass value that no glass cell holds: the cell is drawn again.
inline constexpr std::uint8_t CellUnpainted = 255;

// What was last drawn for each glass cell.
extern TGlassGrid PaintedGlass;
// Colour of each cell value; 0 is an empty glass cell.
extern const TColor CellColors[8];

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

private:
    // The rules, with the window's fields below as their state.
    TTetrisModel FModel;

public:
    // --- The rules, as the timer, keys and buttons call them ---
    std::uint8_t FigureWidth() const { return FModel.FigureWidth(); }
    std::uint8_t FigureHeight() const { return FModel.FigureHeight(); }
    void ColorFigure() { FModel.ColorFigure(); }
    void NewFigure() { FModel.NewFigure(); }
    void EraseFigure() { FModel.EraseFigure(); }
    bool PlaceFigure(TPlaceMode Mode) { return FModel.PlaceFigure(Mode); }
    void RemoveFullRows() { FModel.RemoveFullRows(); }
    void BuildTurnedFigure() { FModel.BuildTurnedFigure(); }
    void TurnFigure() { FModel.TurnFigure(); }
    void MoveFigureLeft() { FModel.MoveFigureLeft(); }
    void MoveFigureRight() { FModel.MoveFigureRight(); }
    void DropFigure() { FModel.DropFigure(); }
    void ClearGame() { FModel.ClearGame(); }
    void GameTick() { FModel.GameTick(); }

    // --- The game state ---
    // The rules' state by the window's names; read and set directly by the
    // tests, which build positions cell by cell.
    std::uint8_t& FLevel = FModel.FLevel;
    std::int32_t& FScore = FModel.FScore;
    bool FTickBusy = false;
    bool FKeyBusy = false;
    bool& FFalling = FModel.FFalling;
    std::uint8_t& FFigureKind = FModel.FFigureKind;
    std::uint8_t& FFigureCol = FModel.FFigureCol;
    std::uint8_t& FFigureRow = FModel.FFigureRow;
    std::uint8_t& FTurn = FModel.FTurn;
    std::uint8_t& FNextColor = FModel.FNextColor;
    std::uint8_t& FFigureColor = FModel.FFigureColor;
    std::uint8_t& FNextKind = FModel.FNextKind;
    std::int32_t FPreviewTop = 0;
    std::int32_t FPreviewLeft = 0;
    bool FFullRepaint = true;

private:
    // Draws PlaceFigure's and ClearGame's changes: only the cells that differ
    // from PaintedGlass, and the preview.
    void IncrementalRepaint();
    void SetMoveButtons(bool enabled);
    // What the rules ask of the window: a fresh fall interval, the game-over box.
    void RestartFall();
    void GameOver();
};

extern TTetrisWindow* TetrisWindow;
