#pragma once
// A region: a set of disjoint rectangles, as the paint cycle clips with it once
// opaque children have been taken out of a dirty rectangle.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/vcl/Types.h"

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r);

    bool IsEmpty() const { return m_Count == 0; }
    std::span<const TRect> Rects() const { return {m_Heap.empty() ? m_Inline.data() : m_Heap.data(), m_Count}; }
    // The smallest rectangle that holds the whole region.
    TRect Bounds() const;
    // The part of the region inside r.
    TRegion Intersect(const TRect& r) const;
    // Takes r out of the region.
    void Subtract(const TRect& r);
    // True when a point lies in one of the rectangles.
    bool Contains(int x, int y) const;

private:
    void Push(const TRect& r);

    // A paint clips with a few rectangles at a time: they are kept inline, and
    // only a region of more moves them all to the heap.
    std::array<TRect, 4> m_Inline{};
    std::vector<TRect> m_Heap;
    std::size_t m_Count = 0;  // disjoint, none empty
};
