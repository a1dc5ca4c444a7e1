#pragma once
// A region: a set of disjoint rectangles, as the paint cycle clips with it once
// opaque children have been taken out of a dirty rectangle.
#include <vector>

#include "platform/vcl/Types.h"

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r);

    bool IsEmpty() const { return m_Rects.empty(); }
    const std::vector<TRect>& Rects() const { return m_Rects; }
    // The smallest rectangle that holds the whole region.
    TRect Bounds() const;
    // The part of the region inside r.
    TRegion Intersect(const TRect& r) const;
    // Takes r out of the region.
    void Subtract(const TRect& r);
    // True when a point lies in one of the rectangles.
    bool Contains(int x, int y) const;

private:
    std::vector<TRect> m_Rects;  // disjoint, none empty
};
