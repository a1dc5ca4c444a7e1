/*
 * Classifies each mouse press by comparing it with the stored previous one, which it then
 * replaces.
 */
#include "platform/vcl/ClickSequence.h"

#include <cstdlib>

int TClickSequence::Press(const TNativeWindow* window, TMouseButton button, int x, int y, std::int64_t timeMs)
{
    // Half of 4 is 2, so a shift of 2 still counts, 3 does not.
    const bool second = m_Open && window == m_Window && button == m_Button && timeMs >= m_Time &&
                        timeMs - m_Time <= DoubleClickTimeMs && std::abs(x - m_X) <= DoubleClickWidth / 2 &&
                        std::abs(y - m_Y) <= DoubleClickHeight / 2;
    m_Open = !second;
    m_Window = window;
    m_Button = button;
    m_X = x;
    m_Y = y;
    m_Time = timeMs;
    return second ? 2 : 1;
}
