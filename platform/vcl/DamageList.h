#pragma once
// The changed rectangles of a window: what waits to be painted, or what was
// drawn outside a paint and waits to be presented.
#include <cstddef>
#include <vector>

#include "platform/vcl/Types.h"

// A short list of changed rectangles. A rectangle added is merged with every
// one it overlaps or touches (at an edge or a corner), so no two rectangles of
// the list meet; a list that grows past MaxRects collapses into the one
// rectangle that bounds them all. Empty rectangles are not kept.
class TDamageList {
public:
    static constexpr std::size_t MaxRects = 16;

    void Add(TRect r);
    bool Empty() const { return m_Rects.empty(); }
    const std::vector<TRect>& Rects() const { return m_Rects; }
    // Hands the rectangles over and leaves the list empty.
    std::vector<TRect> Take();
    void Clear() { m_Rects.clear(); }

private:
    std::vector<TRect> m_Rects;
};
