#pragma once
// Which presses are the second press of a double click, by the Windows rule.
#include <cstdint>

#include "platform/vcl/Backend.h"

// A press is the second of a double click when it is of the same button, on
// the same window, within the double-click time of the previous press and
// inside the double-click rectangle centred on it, and the previous press was
// not itself the second of a double click. So a run of quick presses gives
// single, double, single, double...: after a double click the next press
// starts a new sequence.
class TClickSequence {
public:
    static constexpr std::int64_t DoubleClickTimeMs = 500;
    // The rectangle's size (SM_CXDOUBLECLK, SM_CYDOUBLECLK).
    static constexpr int DoubleClickWidth = 4, DoubleClickHeight = 4;

    // The press's click count: 2 for the second press of a double click, else 1.
    int Press(const TNativeWindow* window, TMouseButton button, int x, int y, std::int64_t timeMs);

private:
    bool m_Open = false; // the last press may begin a double click
    const TNativeWindow* m_Window = nullptr;
    TMouseButton m_Button = TMouseButton::mbLeft;
    int m_X = 0, m_Y = 0;
    std::int64_t m_Time = 0;
};
