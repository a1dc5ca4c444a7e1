#include "platform/vcl/Font.h"

namespace {

// a * b / c rounded half away from zero, as the Windows MulDiv.
int MulDiv(int a, int b, int c)
{
    const long long n = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

} // namespace

int TFont::Size() const { return -MulDiv(m_Height, 72, 96); }

void TFont::SetSize(int points) { m_Height = -MulDiv(points, 96, 72); }
