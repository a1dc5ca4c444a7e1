/*
 * Plain integer values compared field by field, whose rectangle operations return new values and
 * leave their operands unchanged.
 */
#pragma once
// Basic value types of the class library: points, sizes, rectangles.
#include <algorithm>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle with exclusive right and bottom edges, as Windows keeps them.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TRect FromBounds(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // A negative width or height counts as empty, just as zero does.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // FromBounds(10, 0, 5, 5) contains x from 10 to 14, but not 15.
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    TRect Intersect(const TRect& o) const
    {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
        // Rectangles that do not overlap would give crossed edges; returning all zeros makes such
        // results compare equal.
        return r.IsEmpty() ? TRect{} : r;
    }
    TRect Union(const TRect& o) const
    {
        // Skipping empty operands lets a union grow from TRect{} without being stretched to the
        // origin.
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
    }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
