#include "platform/vcl/DamageList.h"

void TDamageList::Add(TRect r)
{
    if (r.IsEmpty())
        return;
    // The grown union may reach rectangles that r alone did not: look again
    // until nothing more merges.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_Rects.begin(); it != m_Rects.end(); ++it) {
            const TRect grown{it->Left - 1, it->Top - 1, it->Right + 1, it->Bottom + 1};
            if (!grown.Intersect(r).IsEmpty()) {
                r = it->Union(r);
                m_Rects.erase(it);
                merged = true;
                break;
            }
        }
    }
    m_Rects.push_back(r);
    if (m_Rects.size() > MaxRects) {
        TRect all;
        for (const TRect& d : m_Rects)
            all = all.Union(d);
        m_Rects.assign(1, all);
    }
}

std::vector<TRect> TDamageList::Take()
{
    std::vector<TRect> rects;
    rects.swap(m_Rects);
    return rects;
}
