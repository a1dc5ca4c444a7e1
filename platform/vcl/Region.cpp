#include "platform/vcl/Region.h"

TRegion::TRegion(const TRect& r)
{
    if (!r.IsEmpty())
        m_Rects.push_back(r);
}

TRect TRegion::Bounds() const
{
    TRect b;
    for (const TRect& r : m_Rects)
        b = b.Union(r);
    return b;
}

TRegion TRegion::Intersect(const TRect& r) const
{
    TRegion out;
    for (const TRect& own : m_Rects) {
        const TRect part = own.Intersect(r);
        if (!part.IsEmpty())
            out.m_Rects.push_back(part);
    }
    return out;
}

void TRegion::Subtract(const TRect& cut)
{
    if (cut.IsEmpty())
        return;
    std::vector<TRect> kept;
    kept.reserve(m_Rects.size() + 3);
    for (const TRect& r : m_Rects) {
        const TRect c = r.Intersect(cut);
        if (c.IsEmpty()) {
            kept.push_back(r);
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
                kept.push_back(p);
    }
    m_Rects.swap(kept);
}

bool TRegion::Contains(int x, int y) const
{
    for (const TRect& r : m_Rects)
        if (r.Contains(x, y))
            return true;
    return false;
}
