#include "tetris/TetrisModel.h"

#include <cmath>
#include <cstring>

#include "platform/vcl/SysUtils.h"

TGlassGrid Glass = {};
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

namespace {

bool InGlass(int row, int col) { return row >= 1 && row <= GlassRows && col >= 1 && col <= GlassCols; }

bool RowIsFull(int row)
{
    for (int c = 1; c <= GlassCols; ++c)
        if (GlassCell(Glass, row, c) == 0)
            return false;
    return true;
}

} // namespace

unsigned TTetrisModel::IntervalFor(long double base, int level)
{
    return static_cast<unsigned>(std::lround((base - level) * 100.0L));
}

std::uint8_t TTetrisModel::FigureWidth() const
{
    std::uint8_t width = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (CurFigure[r - 1][c - 1] != 0 && c > width)
                width = static_cast<std::uint8_t>(c);
    return width;
}

std::uint8_t TTetrisModel::FigureHeight() const
{
    std::uint8_t height = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (CurFigure[r - 1][c - 1] != 0 && r > height)
                height = static_cast<std::uint8_t>(r);
    return height;
}

void TTetrisModel::ColorFigure()
{
    for (auto& row : CurFigure)
        for (std::uint8_t& cell : row)
            if (cell != 0)
                cell = FFigureColor;
}

void TTetrisModel::NewFigure()
{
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
    if (OnRestartFall)
        OnRestartFall();
}

void TTetrisModel::EraseFigure()
{
    const int width = FigureWidth(), height = FigureHeight();
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c)
            if (FigureCell(CurFigure, r, c) != 0 && InGlass(FFigureRow + r, FFigureCol + c))
                GlassCell(Glass, FFigureRow + r, FFigureCol + c) = 0;
}

bool TTetrisModel::PlaceFigure(TPlaceMode Mode)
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
    DrawChanges();
    return true;
}

void TTetrisModel::RemoveFullRows()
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

void TTetrisModel::BuildTurnedFigure()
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

void TTetrisModel::TurnFigure()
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

void TTetrisModel::MoveFigureLeft()
{
    if (FFigureCol == 0)
        return;
    EraseFigure();
    --FFigureCol;
    PlaceFigure(pmLeft);
}

void TTetrisModel::MoveFigureRight()
{
    if (FigureWidth() + FFigureCol >= GlassCols)
        return;
    EraseFigure();
    ++FFigureCol;
    PlaceFigure(pmRight);
}

void TTetrisModel::DropFigure()
{
    // The figure comes to rest out of the glass after the last failed step;
    // the next fall step lands it.
    do {
        EraseFigure();
        ++FFigureRow;
    } while (PlaceFigure(pmFall));
    FScore += 5;
}

void TTetrisModel::ClearGame()
{
    EraseFigure();
    FFalling = false;
    FLevel = 1;
    FScore = 0;
    std::memset(Glass, 0, sizeof Glass);
    DrawChanges();
}

void TTetrisModel::SetLevelFromScore()
{
    // Each true test overrides the one before; 300 or less keeps the level.
    if (FScore > 300) FLevel = 2;
    if (FScore > 700) FLevel = 3;
    if (FScore > 1300) FLevel = 4;
    if (FScore > 2000) FLevel = 5;
    if (FScore > 3000) FLevel = 6;
    if (FScore > 5000) FLevel = 7;
}

void TTetrisModel::GameTick()
{
    if (!FFalling) {
        // Spawn step: the next figure comes into play.
        NewFigure();
        if (!PlaceFigure(pmFall)) {
            if (OnGameOver)
                OnGameOver();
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
            if (OnFallInterval)
                OnFallInterval(IntervalFor(7.1L, FLevel));
            FFalling = false;
        }
    }
    // Rows that the last landing completed go now.
    RemoveFullRows();
}
