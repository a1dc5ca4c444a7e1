/*
 * String helpers that parse, trim and compare, the path of the executable, and the program's
 * random numbers. The string functions keep no state. The random functions share one generator,
 * which starts from a fixed seed, so a run that never calls Randomize repeats the same sequence.
 */
#include "platform/vcl/SysUtils.h"

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/win32/Resources.h"

std::string IntToStr(long long value) { return std::to_string(value); }

// Writes value only on success, so a caller's default survives a failed parse.
bool TryStrToInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    const char* s = text.c_str();
    // "0x" alone takes the decimal path and fails there at the x, as does a signed "-0x10".
    bool hex = text.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (!hex) {
        size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (i == text.size())
            return false;
        // strtoll would skip leading blanks and stop quietly at trailing letters, so the digits
        // are checked first.
        for (; i < text.size(); ++i)
            if (s[i] < '0' || s[i] > '9')
                return false;
        errno = 0;
        long long v = std::strtoll(s, nullptr, 10);
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return false;
        value = static_cast<int>(v);
        return true;
    }
    unsigned long long v = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
        // Testing after each digit keeps v from wrapping, however long the text is.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // All 32 bits may be used, so "0xFFFFFFFF" gives -1.
    value = static_cast<int>(static_cast<std::uint32_t>(v));
    return true;
}

std::string Trim(const std::string& text)
{
    size_t b = 0, e = text.size();
    // Without the cast, UTF-8 bytes above 127 would be negative where char is signed, and would be
    // trimmed as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

std::string UpperCase(const std::string& text) { return UpperCaseAscii(text); }

bool SameText(const std::string& a, const std::string& b) { return EqualsIgnoringCase(a, b); }

std::string ParamStr0()
{
    // A result that fills the buffer is a path cut short: ask again with more room.
    std::string path(260, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

namespace {
std::mt19937_64& Generator()
{
    static std::mt19937_64 generator{5489u};
    return generator;
}
} // namespace

void Randomize()
{
    Generator().seed(static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void RandSeed(unsigned long long seed) { Generator().seed(seed); }

int Random(int n)
{
    // The distribution needs an upper bound no lower than 0.
    if (n < 1)
        return 0;
    // Uniform without modulo bias.
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}
