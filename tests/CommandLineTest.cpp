// The command-line rules of WinExec's program name and arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Launch.h"

namespace {

using Strings = std::vector<std::string>;

// Formats arguments for failure messages. The quotes keep no arguments, [], apart from one empty
// argument, [""].
std::string Join(const Strings& s)
{
    std::string out = "[";
    for (std::size_t i = 0; i < s.size(); ++i)
        out += (i ? ", \"" : "\"") + s[i] + "\"";
    return out + "]";
}

} // namespace

TEST(SplitCommandLine, FollowsTheRuntimeQuotingRules)
{
    // In arguments, backslashes matter just before a quote: each pair yields one, and an odd one
    // left over makes the quote literal. So a\\"b c" gives a\b c, while a\\\"b gives a\"b. The
    // program name follows a simpler rule: in "C:\dir\" the last backslash stays and the quote
    // still closes. Inside quotes, a doubled quote stands for one.
    struct Case {
        const char* Line;
        Strings Expected;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"calc.exe", {"calc.exe"}},
        {"  calc.exe \t a\tb  ", {"calc.exe", "a", "b"}},
        {"\"my prog\" x", {"my prog", "x"}},
        {"\"\"", {""}},
        {R"(C:\dir\calc.exe a)", {R"(C:\dir\calc.exe)", "a"}},
        {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},
        {R"(p "a b" c)", {"p", "a b", "c"}},
        {R"(p a"b c"d)", {"p", "ab cd"}},
        {R"(p a\"b)", {"p", R"(a"b)"}},
        {R"(p a\\"b c")", {"p", R"(a\b c)"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p a\\b\)", {"p", R"(a\\b\)"}},
        {R"(p "a ""b"" c")", {"p", R"(a "b" c)"}},
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p "open ended)", {"p", "open ended"}},
    };
    for (const Case& c : cases) {
        Strings got = SplitCommandLine(c.Line);
        EXPECT_EQ(got, c.Expected) << "line [" << c.Line << "]: expected " << Join(c.Expected) << ", got " << Join(got);
    }
}
