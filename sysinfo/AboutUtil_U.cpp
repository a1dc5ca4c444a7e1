#include "sysinfo/AboutUtil_U.h"

std::string PadText(const std::string& S, const std::string& Fill, int Width, bool AtEnd)
{
    const int length = static_cast<int>(S.size());
    if (Width == length)
        return S;
    if (Width < length)
        return S.substr(0, static_cast<size_t>(Width < 0 ? 0 : Width));
    std::string fill;
    for (int i = 0; i < Width - length; ++i)
        fill += Fill;
    return AtEnd ? S + fill : fill + S;
}
