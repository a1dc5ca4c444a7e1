#pragma once
// Helpers that lay out the glass and read it back, for the rules' tests and the
// window's.
#include <initializer_list>
#include <string>

#include "tetris/TetrisModel.h"

struct TetrisGlass {
    // Fills glass row r with blocks, leaving out the columns listed.
    static void FillRow(int r, std::initializer_list<int> holes = {})
    {
        for (int c = 1; c <= GlassCols; ++c)
            GlassCell(Glass, r, c) = 1;
        for (int c : holes)
            GlassCell(Glass, r, c) = 0;
    }
    // The occupied columns of glass row r, as "6 7 8 9".
    static std::string RowCells(int r)
    {
        std::string out;
        for (int c = 1; c <= GlassCols; ++c)
            if (GlassCell(Glass, r, c) != 0)
                out.append(out.empty() ? "" : " ").append(std::to_string(c));
        return out;
    }
    // The occupied glass rows, top to bottom, as "1:6 7 | 2:6 7".
    static std::string GlassPicture()
    {
        std::string out;
        for (int r = 1; r <= GlassRows; ++r) {
            std::string cells = RowCells(r);
            if (!cells.empty())
                out.append(out.empty() ? "" : " | ").append(std::to_string(r)).append(":").append(cells);
        }
        return out;
    }
};
