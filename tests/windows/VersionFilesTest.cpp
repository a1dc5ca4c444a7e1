// The version calls on Windows: the system reads the VERSIONINFO resource of a
// file, and its lookup agrees with our own walk of a block. The calls over
// files that both systems answer alike are in VersionFileCallsTest.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Version.h"
#include "sysinfo/AboutUtil_U.h"
#include "tests/VersionBlockSupport.h"
#include "tests/windows/WindowsTestSupport.h"

using namespace versiontest;

namespace {

// Reads version information from real files through the Windows calls and compares it with the
// block generated by the build, with the rows shown to the user and with the program's own walk of
// a block. The helper here asks for the size first, then reads into a buffer of that size, and
// gives an empty result if either step fails. The file tests start from the running test binary,
// and the one that changes a file works on a copy in a temporary folder. The last test needs no
// file: it builds a block in memory and puts the same paths to both lookups.
Bytes InfoOf(const std::string& path)
{
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    Bytes info(size, 0);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data()))
        return {};
    return info;
}

} // namespace

TEST(BuiltVersionResource, TheTestBinaryCarriesTheProgramsBlockByteForByte)
{
    const Bytes info = InfoOf(ParamStr0());
    ASSERT_FALSE(info.empty()) << "no version information in " << ParamStr0();
    // The resource is the block that the version tool made from the description.
    const std::string made = wintest::ReadFile(QUILLMERE_BINARY_DIR "/generated/VersionBlock.bin");
    ASSERT_GE(made.size(), 92u);
    const std::size_t length = VersionBlockLength(reinterpret_cast<const BYTE*>(made.data()), made.size());
    ASSERT_GT(length, 0u);
    ASSERT_GE(info.size(), length);
    EXPECT_EQ(std::memcmp(info.data(), made.data(), length), 0) << "the resource differs from the block made";

    VS_FIXEDFILEINFO fixed{};
    const auto root = Query(info, "\\");
    ASSERT_TRUE(root);
    std::memcpy(&fixed, root->data(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileVersionMS, (QUILLMERE_VERSION_MAJOR << 16u) | QUILLMERE_VERSION_MINOR);
    EXPECT_EQ(Query(info, "\\VarFileInfo\\Translation"), std::string("\x09\x04\xE4\x04", 4));

    TStrings rows;
    FillVersionRows(rows, ParamStr0());
    EXPECT_EQ(rows.Lines(), kProgramVersionRows);
    EXPECT_EQ(VersionValue(2), "Stuff");
    EXPECT_EQ(VersionCaption(ParamStr0()), "About:  Quillmere");
}

// VerQueryValueA asks the system where a value is; our walk of the block is the
// reference it must agree with, on every kind of path.
TEST(VersionBlockOnWindows, TheSystemsLookupAndOurWalkAgree)
{
    // CompanyName stands in both tables with different text, so a lookup that ignored the table's
    // name would be caught. The other strings cover an accented letter, an empty value and a
    // character that takes two UTF-16 units. In Translation the low word is the language:
    // 0x04E40409 belongs to the table 040904E4.
    const Block block = Build(Root({Container(u"StringFileInfo",
                                              {Container(u"040904E4", {Text(u"CompanyName", u"Caf\u00e9 Ltd"),
                                                                       Text(u"Empty", u""),
                                                                       Text(u"Smile", u"\U0001F600")}),
                                               Container(u"040704B0", {Text(u"CompanyName", u"Firma")})}),
                                    Container(u"VarFileInfo", {Binary(u"Translation", Dwords({0x04E40409, 0x04B00407}))})}));
    const Bytes info = MakeVersionInfo(block.Data.data(), block.Data.size());
    ASSERT_FALSE(info.empty());
    // Besides plain paths, the list tries a missing first backslash, doubled backslashes, other
    // letter case, a name cut short or one letter too long, and a step below a value.
    for (const char* path : {"\\", "", "\\VarFileInfo\\Translation", "VarFileInfo\\translation", "\\VarFileInfo",
                             "\\StringFileInfo", "\\StringFileInfo\\040904E4", "\\StringFileInfo\\040904e4\\companyname",
                             "\\StringFileInfo\\040704B0\\CompanyName", "\\StringFileInfo\\040904E4\\Empty",
                             "\\StringFileInfo\\040904E4\\Smile", "\\\\StringFileInfo\\\\040904E4\\\\CompanyName",
                             "\\StringFileInfo\\040904E4\\Company", "\\StringFileInfo\\040904E4\\CompanyNameX",
                             "\\Nothing", "\\VarFileInfo\\Translation\\More"}) {
        void* system = nullptr;
        void* ours = nullptr;
        UINT systemLength = 0xFFFF, ourLength = 0xFFFF;
        const BOOL systemFound = VerQueryValueA(info.data(), path, &system, &systemLength);
        const BOOL ourFound = QueryVersionInfo(info.data(), path, &ours, &ourLength);
        // A disagreement here ends the test, since there would be no pair of results to compare.
        // When both lookups find nothing, the pointers and lengths are left unchecked.
        ASSERT_EQ(systemFound, ourFound) << path;
        if (!ourFound)
            continue;
        // The addresses are compared, not the text, so both lookups must point to the same place
        // for the same value. An equal copy elsewhere would fail.
        EXPECT_EQ(system, ours) << path;
        EXPECT_EQ(systemLength, ourLength) << path;
    }
}
