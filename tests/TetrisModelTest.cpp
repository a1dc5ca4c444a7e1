// The rules of the game on the model alone, no window: figures and turns, moves,
// drops, landing, the removal of full rows, score and level, and the end of a game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/TetrisGlassSupport.h"
#include "tetris/TetrisModel.h"

namespace {

// What the rules asked of the window, counted.
struct RecordingScreen {
    int Draws = 0, Restarts = 0, GameOvers = 0;
    unsigned Interval = 0; // the last fall interval set
};

// The rules alone, on empty grids.
class TetrisRules : public ::testing::Test, protected TetrisGlass {
protected:
    void SetUp() override
    {
        std::memset(Glass, 0, sizeof Glass);
        std::memset(CurFigure, 0, sizeof CurFigure);
        Model.OnDrawChanges = [this] { ++Screen.Draws; };
        Model.OnRestartFall = [this] { ++Screen.Restarts; };
        Model.OnFallInterval = [this](unsigned ms) { Screen.Interval = ms; };
        Model.OnGameOver = [this] { ++Screen.GameOvers; };
    }
    // Brings a figure of this kind into play with a spawn step, as a tick does.
    void Spawn(int kind, int color = 2)
    {
        Game->FNextKind = static_cast<std::uint8_t>(kind);
        Game->FNextColor = static_cast<std::uint8_t>(color);
        Game->FFalling = false;
        Game->GameTick();
    }

    RecordingScreen Screen;
    TTetrisModel Model;
    TTetrisModel* Game = &Model;
};

// CurFigure within its extent, rows separated by '/', X a cell.
std::string Shape(const TTetrisModel& game)
{
    std::string out;
    for (int r = 1; r <= game.FigureHeight(); ++r) {
        if (r > 1)
            out += " / ";
        for (int c = 1; c <= game.FigureWidth(); ++c)
            out += FigureCell(CurFigure, r, c) ? 'X' : '.';
    }
    return out;
}

} // namespace

TEST_F(TetrisRules, EachTurnCommandGivesTheNextShapeOfTheTurnOrder)
{
    // Shapes at FTurn 3 (the template), 2, 1, 0.
    const char* kShapes[7][4] = {
        {".X. / XXX", ".X / XX / .X", "XXX / .X.", "X. / XX / X."},
        {"XXX / X..", "X. / X. / XX", "..X / XXX", "XX / .X / .X"},
        {"XXX / ..X", "XX / X. / X.", "X.. / XXX", ".X / .X / XX"},
        {"XX. / .XX", ".X / XX / X.", "XX. / .XX", ".X / XX / X."},
        {".XX / XX.", "X. / XX / .X", ".XX / XX.", "X. / XX / .X"},
        {"XXXX", "X / X / X / X", "XXXX", "X / X / X / X"},
        {"XX / XX", "XX / XX", "XX / XX", "XX / XX"},
    };
    for (int kind = 0; kind < 7; ++kind) {
        std::memset(Glass, 0, sizeof Glass);
        Spawn(kind, 3);
        // Away from the top and the sides, so that every turn fits.
        Game->EraseFigure();
        Game->FFigureRow = 10;
        ASSERT_TRUE(Game->PlaceFigure(pmFall));
        EXPECT_EQ(Shape(*Game), kShapes[kind][0]) << "kind " << kind << " at the start";
        for (int n = 1; n <= 4; ++n) {
            Game->TurnFigure();
            EXPECT_EQ(Shape(*Game), kShapes[kind][n % 4]) << "kind " << kind << " after " << n << " turns";
            EXPECT_EQ(Game->FTurn, (3 - n % 4 + 4) % 4);
            EXPECT_EQ(Game->FFigureRow, 10) << "kind " << kind << " stays in place";
            for (auto& row : CurFigure)
                for (std::uint8_t cell : row)
                    EXPECT_TRUE(cell == 0 || cell == 3) << "kind " << kind << ": coloured";
        }
    }
}

TEST_F(TetrisRules, NewFigureStartsAtColumnSixOfRowOne)
{
    Spawn(5);
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9") << "a bar";
    EXPECT_TRUE(Game->FFalling);
    std::memset(Glass, 0, sizeof Glass);
    Spawn(6, 7);
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7") << "a square";
    EXPECT_EQ(GlassCell(Glass, 2, 7), 7) << "in its colour";
}

TEST_F(TetrisRules, BarTurnsAboutItsCornerAndIsKickedOffTheRightWall)
{
    Spawn(5);
    Game->TurnFigure();
    EXPECT_EQ(GlassPicture(), "1:6 | 2:6 | 3:6 | 4:6");
    Game->TurnFigure();
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9");

    // Vertical in column 20, turned: horizontal in columns 17 to 20.
    Game->TurnFigure();
    for (int i = 0; i < 14; ++i)
        Game->MoveFigureRight();
    EXPECT_EQ(Game->FFigureCol, 19);
    Game->TurnFigure();
    EXPECT_EQ(GlassPicture(), "1:17 18 19 20");
    EXPECT_EQ(Game->FFigureCol, 16);
}

TEST_F(TetrisRules, BarOnTheFloorCannotTurnAndIsLiftedARowPerCommand)
{
    Spawn(5);
    Game->EraseFigure();
    Game->FFigureRow = 22;
    ASSERT_TRUE(Game->PlaceFigure(pmFall));
    const char* expected[] = {"22:6 7 8 9", "21:6 7 8 9", "20:6 7 8 9", "20:6 | 21:6 | 22:6 | 23:6"};
    for (const char* picture : expected) {
        Game->TurnFigure();
        EXPECT_EQ(GlassPicture(), picture);
    }
}

TEST_F(TetrisRules, MovesStopAtTheWallsAndAtFixedCells)
{
    Spawn(6); // square in columns 6 and 7
    for (int i = 0; i < 8; ++i)
        Game->MoveFigureLeft();
    EXPECT_EQ(GlassPicture(), "1:1 2 | 2:1 2");
    EXPECT_EQ(Game->FFigureCol, 0);
    for (int i = 0; i < 25; ++i)
        Game->MoveFigureRight();
    EXPECT_EQ(GlassPicture(), "1:19 20 | 2:19 20");
    EXPECT_EQ(Game->FFigureCol, 18);
    // A fixed cell in column 18 of row 2 blocks the move left: the position
    // is kept, and the figure is out of the glass until the row pass of the
    // tick puts it back.
    GlassCell(Glass, 2, 18) = 4;
    Game->MoveFigureLeft();
    EXPECT_EQ(Game->FFigureCol, 18);
    EXPECT_EQ(GlassPicture(), "2:18");
    Game->RemoveFullRows();
    EXPECT_EQ(GlassPicture(), "1:19 20 | 2:18 19 20");
}

TEST_F(TetrisRules, DropScoresFiveAtOnceAndTheLandingComesWithTheNextTick)
{
    Spawn(0); // T: 10 points
    Game->DropFigure();
    EXPECT_EQ(Game->FScore, 5);
    EXPECT_EQ(GlassPicture(), "") << "out of the glass after the failed last step";
    EXPECT_EQ(Game->FFigureRow, 21);
    EXPECT_TRUE(Game->FFalling) << "resting, not landed";
    Game->DropFigure();
    EXPECT_EQ(Game->FScore, 10) << "a second drop on the resting figure";
    Game->GameTick();
    EXPECT_EQ(Game->FScore, 20) << "landing points";
    EXPECT_FALSE(Game->FFalling);
    EXPECT_EQ(GlassPicture(), "22:7 | 23:6 7 8") << "put back by the row pass";
}

TEST_F(TetrisRules, LandingPointsByKindAndLevelAndIntervalByScore)
{
    const int kPoints[7] = {10, 30, 30, 25, 25, 15, 20};
    for (int kind = 0; kind < 7; ++kind) {
        std::memset(Glass, 0, sizeof Glass);
        Game->FScore = 0;
        Spawn(kind);
        Game->DropFigure();
        Game->GameTick();
        EXPECT_EQ(Game->FScore, 5 + kPoints[kind]) << "kind " << kind;
    }
    // A square (20 points) lands on a score that was set beforehand.
    struct Case {
        int ScoreBefore, Level;
        unsigned Interval;
    };
    const Case cases[] = {{280, 1, 610}, {281, 2, 510}, {680, 2, 510}, {681, 3, 410}, {1281, 4, 310},
                          {1981, 5, 210}, {2981, 6, 110}, {4980, 6, 110}, {4981, 7, 10}, {9000, 7, 10}};
    for (const Case& c : cases) {
        std::memset(Glass, 0, sizeof Glass);
        Game->FLevel = 1;
        Spawn(6);
        Game->DropFigure();
        Game->FScore = c.ScoreBefore;
        Game->GameTick();
        EXPECT_EQ(Game->FScore, c.ScoreBefore + 20);
        EXPECT_EQ(Game->FLevel, c.Level) << "score " << Game->FScore;
        EXPECT_EQ(Screen.Interval, c.Interval) << "score " << Game->FScore;
    }
    // The level never falls back within a game.
    std::memset(Glass, 0, sizeof Glass);
    Game->FLevel = 5;
    Game->FScore = 0;
    Spawn(6);
    Game->DropFigure();
    Game->GameTick();
    EXPECT_EQ(Game->FLevel, 5);
}

TEST_F(TetrisRules, FullRowsVanishInOnePassWithNothingCopiedFromTheTop)
{
    // Rows 20 and 22 full, 21 with a block in column 3, 19 with one in column 5,
    // and blocks in row 1 that must come down, not stay behind as copies.
    FillRow(22);
    FillRow(20);
    GlassCell(Glass, 21, 3) = 2;
    GlassCell(Glass, 19, 5) = 3;
    GlassCell(Glass, 23, 1) = 4;
    GlassCell(Glass, 1, 15) = 5;
    Game->RemoveFullRows();
    EXPECT_EQ(GlassPicture(), "3:15 | 21:5 | 22:3 | 23:1");
    EXPECT_EQ(GlassCell(Glass, 22, 3), 2) << "colours move with their cells";
    EXPECT_EQ(Game->FScore, 0) << "removed rows earn nothing";

    // A full top row goes like any other.
    std::memset(Glass, 0, sizeof Glass);
    FillRow(1);
    FillRow(2, {4});
    Game->RemoveFullRows();
    EXPECT_EQ(RowCells(1), "");
    EXPECT_EQ(RowCells(2), "1 2 3 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
}

TEST_F(TetrisRules, RowsThatALandingCompletesGoInTheNextTick)
{
    FillRow(23, {9, 10});
    Spawn(6, 4); // square over columns 6 and 7
    for (int i = 0; i < 3; ++i)
        Game->MoveFigureRight();
    Game->DropFigure();
    Game->GameTick(); // lands
    EXPECT_EQ(RowCells(23), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20") << "the figure never counts";
    EXPECT_EQ(RowCells(22), "9 10");
    Game->FNextKind = 5;
    Game->GameTick(); // the next figure comes into play; the full row goes
    EXPECT_EQ(GlassPicture(), "1:6 7 8 9 | 23:9 10");
}

TEST_F(TetrisRules, AFigureThatDoesNotFitEndsTheGameOnceAndClearsIt)
{
    Game->FScore = 1234;
    Game->FLevel = 4;
    GlassCell(Glass, 2, 7) = 1;
    GlassCell(Glass, 20, 1) = 1;
    Spawn(6); // the square at columns 6 and 7 meets the block
    EXPECT_EQ(Screen.Restarts, 1) << "the figure came into play";
    EXPECT_EQ(Screen.GameOvers, 1);
    EXPECT_EQ(Game->FScore, 0);
    EXPECT_EQ(Game->FLevel, 1);
    EXPECT_TRUE(Game->FFalling) << "the figure that did not fit is still the current one";
    EXPECT_EQ(Game->FFigureRow, 0) << "no row above row 1 to go back to";
    EXPECT_EQ(GlassPicture(), "1:6 7 | 2:6 7");
    Game->GameTick();
    EXPECT_EQ(Screen.GameOvers, 1) << "the next tick is a fall step";
    EXPECT_EQ(GlassPicture(), "2:6 7 | 3:6 7");
}

TEST_F(TetrisRules, FailedTurnsAndFallsAtTheTopStayInsideTheGlass)
{
    // A vertical bar in rows 1 to 4 whose turn is blocked at row 1: it stays.
    Spawn(5);
    Game->TurnFigure();
    GlassCell(Glass, 1, 8) = 3;
    Game->TurnFigure();
    EXPECT_EQ(Game->FFigureRow, 0);
    EXPECT_EQ(GlassPicture(), "1:6 8 | 2:6 | 3:6 | 4:6");
    // Rows that come down onto the falling figure: the row pass leaves it out
    // of the glass, one row higher, to be placed again by the next step.
    std::memset(Glass, 0, sizeof Glass);
    Spawn(6);
    Game->EraseFigure();
    Game->FFigureRow = 5;
    ASSERT_TRUE(Game->PlaceFigure(pmFall));
    GlassCell(Glass, 5, 6) = 2;
    FillRow(10);
    Game->RemoveFullRows();
    EXPECT_EQ(Game->FFigureRow, 4);
    EXPECT_EQ(GlassPicture(), "6:6");
}

TEST_F(TetrisRules, ResetClearsTheGlassScoreAndLevelButKeepsTheNextFigureAndInterval)
{
    Spawn(3);
    Game->FScore = 700;
    Game->FLevel = 2;
    Screen.Interval = 510;
    const int next = Game->FNextKind;
    Game->ClearGame();
    EXPECT_EQ(GlassPicture(), "");
    EXPECT_FALSE(Game->FFalling);
    EXPECT_EQ(Game->FScore, 0);
    EXPECT_EQ(Game->FLevel, 1);
    EXPECT_EQ(Game->FNextKind, next);
    EXPECT_EQ(Screen.Interval, 510u);
}
