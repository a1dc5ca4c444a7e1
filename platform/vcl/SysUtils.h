#pragma once
// The class library's general error and the small string helpers the units use.
#include <stdexcept>
#include <string>

#include "platform/win32/CodePage.h"

// The program's general error: an English message for the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

std::string IntToStr(long long value);
// Decimal integer with optional sign, or "0x"/"0X" hexadecimal when longer than
// two characters; false when the text is not a valid 32-bit integer.
bool TryStrToInt(const std::string& text, int& value);
// Removes leading and trailing characters of code 32 or less.
std::string Trim(const std::string& text);
std::string UpperCase(const std::string& text);
bool SameText(const std::string& a, const std::string& b);

// The program's one pseudo-random generator. Randomize seeds it from the clock;
// Random(n) gives a uniform integer from 0 to n - 1 (0 when n < 1).
void Randomize();
int Random(int n);
// Seeds the generator with a fixed value, for tests that replay a deal.
void RandSeed(unsigned long long seed);

// Full path of the running executable.
std::string ParamStr0();
