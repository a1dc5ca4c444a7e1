/*
 * Keeps a set of disjoint, non-empty rectangles while they are clipped and cut. Intersect and
 * Subtract build their result in a second region through Push, which checks nothing: parts of
 * disjoint rectangles stay disjoint, and the callers drop empty ones first.
 */
#include "platform/vcl/Region.h"

TRegion::TRegion(const TRect& r)
{
    if (!r.IsEmpty())
        Push(r);
}

void TRegion::Push(const TRect& r)
{
    if (m_Heap.empty() && m_Count < m_Inline.size()) {
        m_Inline[m_Count++] = r;
        return;
    }
    // The fifth rectangle takes the four inline ones along. Rects reads the heap as soon as it
    // holds anything, so a partial move would lose them.
    if (m_Heap.empty())
        m_Heap.assign(m_Inline.begin(), m_Inline.begin() + static_cast<std::ptrdiff_t>(m_Count));
    m_Heap.push_back(r);
    ++m_Count;
}

TRect TRegion::Bounds() const
{
    TRect b;
    for (const TRect& r : Rects())
        b = b.Union(r);
    return b;
}

TRegion TRegion::Intersect(const TRect& r) const
{
    TRegion out;
    for (const TRect& own : Rects()) {
        const TRect part = own.Intersect(r);
        if (!part.IsEmpty())
            out.Push(part);
    }
    return out;
}

void TRegion::Subtract(const TRect& cut)
{
    if (cut.IsEmpty())
        return;
    // Cutting {4,4,6,6} out of {0,0,10,10} leaves {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and
    // {6,4,10,6}.
    TRegion kept;
    for (const TRect& r : Rects()) {
        const TRect c = r.Intersect(cut);
        if (c.IsEmpty()) {
            kept.Push(r);
            continue;
        }
        // What is left of r around the cut: full-width bands above and below,
        // and the pieces left and right of it between them.
        const TRect pieces[] = {{r.Left, r.Top, r.Right, c.Top},
                                {r.Left, c.Bottom, r.Right, r.Bottom},
                                {r.Left, c.Top, c.Left, c.Bottom},
                                {c.Right, c.Top, r.Right, c.Bottom}};
        for (const TRect& p : pieces)
            if (!p.IsEmpty())
                kept.Push(p);
    }
    *this = std::move(kept);
}

bool TRegion::Contains(int x, int y) const
{
    for (const TRect& r : Rects())
        if (r.Contains(x, y))
            return true;
    return false;
}
