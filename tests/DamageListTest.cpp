// The damage list: which rectangles merge (overlapping, sharing an edge or a
// corner, one inside another, one that bridges two), which stay apart, and how
// a list grown past its limit collapses into the bounding box.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/DamageList.h"

namespace {

std::string Describe(const std::vector<TRect>& rects)
{
    std::ostringstream s;
    for (const TRect& r : rects)
        s << '{' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '}';
    return rects.empty() ? "(none)" : s.str();
}

// Rectangles one pixel wide in a row, each two pixels from the next: none meet.
std::vector<TRect> Apart(int count)
{
    std::vector<TRect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back({3 * i, 0, 3 * i + 1, 1});
    return rects;
}

TEST(DamageList, MergesWhatMeetsAndKeepsTheRestInOrder)
{
    struct Case {
        const char* Name;
        std::vector<TRect> Added;
        std::vector<TRect> Expected;
    };
    const std::vector<TRect> sixteen = Apart(16);
    const Case cases[] = {
        {"nothing added", {}, {}},
        {"empty rectangles are dropped", {{3, 3, 3, 8}, {0, 5, 9, 5}, {4, 4, 2, 6}}, {}},
        {"an empty one leaves the list as it is", {{0, 0, 4, 4}, {9, 9, 9, 9}}, {{0, 0, 4, 4}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"one inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"sharing an edge below", {{0, 0, 10, 10}, {0, 10, 10, 12}}, {{0, 0, 10, 12}}},
        {"touching at a corner", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 20, 20}}},
        {"a pixel apart", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 10, 10}, {11, 0, 20, 10}}},
        {"a pixel apart diagonally", {{0, 0, 10, 10}, {11, 11, 20, 20}}, {{0, 0, 10, 10}, {11, 11, 20, 20}}},
        // The merged rectangle goes to the end of the list.
        {"a merge moves to the end", {{0, 0, 4, 4}, {20, 0, 24, 4}, {2, 2, 6, 6}}, {{20, 0, 24, 4}, {0, 0, 6, 6}}},
        {"a bridge joins two", {{0, 0, 4, 4}, {10, 0, 14, 4}, {3, 1, 11, 3}}, {{0, 0, 14, 4}}},
        // C meets A only; A and C together reach B.
        {"a merge that reaches a third", {{9, 5, 12, 8}, {0, 0, 10, 2}, {0, 0, 2, 10}}, {{0, 0, 12, 10}}},
        {"the limit itself is kept", sixteen, sixteen},
    };
    for (const Case& c : cases) {
        TDamageList list;
        for (const TRect& r : c.Added)
            list.Add(r);
        EXPECT_EQ(Describe(list.Rects()), Describe(c.Expected)) << c.Name;
        EXPECT_EQ(list.Empty(), c.Expected.empty()) << c.Name;
    }
}

TEST(DamageList, ARectangleBeyondTheLimitCollapsesTheListIntoItsBoundingBox)
{
    ASSERT_EQ(TDamageList::MaxRects, 16u);
    TDamageList list;
    for (const TRect& r : Apart(17))
        list.Add(r);
    EXPECT_EQ(Describe(list.Rects()), Describe({{0, 0, 49, 1}}));

    // The box goes on merging as a single rectangle would; one that stays
    // apart from it starts a new list beside it.
    list.Add({49, 0, 52, 3});
    list.Add({60, 10, 61, 11});
    EXPECT_EQ(Describe(list.Rects()), Describe({{0, 0, 52, 3}, {60, 10, 61, 11}}));

    // Seventeen that merge as they come never reach the limit.
    TDamageList row;
    for (int i = 0; i < 17; ++i)
        row.Add({2 * i, 0, 2 * i + 2, 1});
    EXPECT_EQ(Describe(row.Rects()), Describe({{0, 0, 34, 1}}));
}

TEST(DamageList, TakeHandsTheRectanglesOverAndStartsAfresh)
{
    TDamageList list;
    list.Add({0, 0, 4, 4});
    list.Add({10, 10, 12, 12});
    const std::vector<TRect> taken = list.Take();
    EXPECT_EQ(Describe(taken), Describe({{0, 0, 4, 4}, {10, 10, 12, 12}}));
    EXPECT_TRUE(list.Empty());
    // What was taken no longer merges with what comes next.
    list.Add({3, 3, 6, 6});
    EXPECT_EQ(Describe(list.Rects()), Describe({{3, 3, 6, 6}}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

} // namespace
