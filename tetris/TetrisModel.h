#pragma once
// The rules of the falling-blocks game: the glass and the figures, the falling
// figure's moves, turns and drops, landing, the removal of full rows, score,
// level and fall speed, and the end of a game. The window that shows the game
// drives the rules with its timer, keys and buttons, and hears through the
// model's events what the rules ask of it: drawing, the fall timer and the end
// of a game.
#include <cstdint>
#include <functional>

// --- The grids -------------------------------------------------------------------
// Rows and columns are numbered from 1, row 1 at the top and column 1 at the
// left, as the rules speak of them; GlassCell and FigureCell translate.

inline constexpr int GlassRows = 23;
inline constexpr int GlassCols = 20;
inline constexpr int FigureSize = 4;
inline constexpr int FigureKinds = 7;

using TGlassGrid = std::uint8_t[GlassRows][GlassCols];
using TFigureGrid = std::uint8_t[FigureSize][FigureSize];

// 0 an empty cell, 1 to 7 a block of that colour value. The fixed blocks and,
// most of the time, the cells of the falling figure.
extern TGlassGrid Glass;
// The current figure: its colour value in each occupied cell.
extern TFigureGrid CurFigure;
// The seven figures in their starting shape, pushed to the top-left corner; 1 = cell.
extern const TFigureGrid FigureTemplates[FigureKinds];
// Points for the landing of a figure of each kind.
extern const int LandingPoints[FigureKinds];

inline std::uint8_t& GlassCell(TGlassGrid& grid, int row, int col) { return grid[row - 1][col - 1]; }
inline std::uint8_t& FigureCell(TFigureGrid& grid, int row, int col) { return grid[row - 1][col - 1]; }

// What PlaceFigure undoes when the figure does not fit.
enum TPlaceMode { pmFall, pmLeft, pmRight };

class TTetrisModel {
public:

    // The fall interval of a level in milliseconds: (base - level) x 100, taken to
    // the nearest integer. Base 6.5 before the first landing, 7.1 after it.
    static unsigned IntervalFor(long double base, int level);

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

    // --- What the rules ask of the window that shows them ---
    // Draw what a placement or a cleared game changed in the glass.
    std::function<void()> OnDrawChanges;
    // A figure came into play: its first fall comes one whole interval later.
    std::function<void()> OnRestartFall;
    // A figure landed: the figures fall every ms milliseconds from now on.
    std::function<void(unsigned ms)> OnFallInterval;
    // The figure that came into play does not fit: the game is over (the rules
    // clear it once this returns).
    std::function<void()> OnGameOver;

    // --- The game state ---
    // Read and set directly by the tests, which build positions cell by cell.
    std::uint8_t FLevel = 1;
    std::int32_t FScore = 0;
    bool FFalling = false;
    std::uint8_t FFigureKind = 0;
    std::uint8_t FFigureCol = 0; // figure column c lies in glass column FFigureCol + c
    std::uint8_t FFigureRow = 0; // figure row r lies in glass row FFigureRow + r
    std::uint8_t FTurn = 3;
    std::uint8_t FNextColor = 1;
    std::uint8_t FFigureColor = 1;
    std::uint8_t FNextKind = 0;

private:
    // The score's level, once the figure has landed.
    void SetLevelFromScore();
    void DrawChanges()
    {
        if (OnDrawChanges)
            OnDrawChanges();
    }
};
