// The version calls over files, on either system: a file with version
// information is read whole, a buffer too small is refused, and every call
// reads the file again; files without it have none. Each row runs on the
// system whose files it makes: crafted ELF files on Linux, copies of this
// program on Windows.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Version.h"
#include "sysinfo/AboutUtil_U.h"
#include "tests/ElfImageSupport.h"
#include "tests/IniFileSupport.h"
#include "tests/VersionBlockSupport.h"

using namespace versiontest;

namespace {

// Rows are compared exactly, so a missing value must still leave its padded label, the equals sign
// and the space after it.
const std::vector<std::string> kEmptyRows = {
    "           TradeMark = ", "        Company Name = ", "        File Version = ",
    "     Product Version = ", "           Copyright = ", "       Internal Name = ",
    "   Original Filename = ", "         Description = ", "        Product Name = ",
};

std::vector<std::string> Rows(const std::string& path)
{
    TStrings rows;
    FillVersionRows(rows, path);
    return rows.Lines();
}

#ifndef _WIN32
// A crafted ELF file holding a version block.
std::string WriteElf(const initest::TempDir& dir, const std::string& name, const Bytes& block)
{
    const std::string path = dir.File(name);
    // The block travels in the .qversion section. The table of files without version information
    // has a row with .text alone, which must yield nothing.
    initest::WriteFile(path, AsText(MakeElf({{".text", Bytes(40, 0x90)}, {".qversion", block}}).Data));
    return path;
}
#endif

} // namespace

// Runs each file through one sequence: ask the size, read the whole block, read with a buffer one
// byte short, then replace the file and ask again. The order matters, because the last step
// destroys the version information the earlier ones need.
TEST(VersionFileCalls, SizeAndReadFollowTheFileAndRefuseASmallBuffer)
{
    struct Row {
        const char* What;
        std::function<std::string(const initest::TempDir&)> Make; // the file, made in the folder
        // At least 1 in each row, which keeps size - 1 below from wrapping round. The crafted file
        // must report no less than its whole block.
        std::size_t AtLeast;                                       // the size the calls give at least
        const char* ProductName;
    };
    const Row rows[] = {
#ifdef _WIN32
        {"a copy of this program",
         [](const initest::TempDir& dir) {
             const std::string copy = dir.File("tool.exe");
             // Works on a copy because the test later overwrites the file with plain text.
             std::filesystem::copy_file(ParamStr0(), copy);
             return copy;
         },
         1, "Quillmere"},
#else
        {"a crafted ELF file", [](const initest::TempDir& dir) { return WriteElf(dir, "tool", Build(StandardRoot()).Data); },
         Build(StandardRoot()).Data.size(), "Tool"},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        initest::TempDir dir;
        const std::string path = row.Make(dir);
        // Starts at a non-zero value so that the check for 0 proves the call wrote to it.
        DWORD handle = 7;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        // Stops the test here on failure, since both buffers below are sized from this number.
        ASSERT_GE(size, row.AtLeast);
        Bytes info(size, 0);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
        EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\ProductName"), row.ProductName);

        // One byte short is the narrowest case that must be refused. The 0xAB filling makes a
        // partial copy show up in the comparison.
        Bytes small(size - 1, 0xAB);
        EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, small.data()));
        EXPECT_EQ(small, Bytes(size - 1, 0xAB)) << "a refused read leaves the buffer alone";

        // Every call reads the file again.
        initest::WriteFile(path, "plain text");
        EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u);
        // Passes the old size and the full buffer, so a refusal can only come from the changed
        // file, not from lack of room.
        EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
    }
}

// Checks three levels for each path: the size call gives 0, the rows keep their labels with empty
// values, and the caption has no details. A failure in only the later checks points at the about
// page code rather than the version calls.
TEST(VersionFileCalls, FilesWithoutAWellFormedBlockHaveNoVersionInformation)
{
    // Declared before the table because the lambdas hold it by reference and use it when the loop
    // calls them.
    initest::TempDir dir;
    // Each row makes its file in the folder; "" when it cannot.
    struct Row {
        const char* What;
        std::function<std::string()> Make;
    };
    const Row rows[] = {
#ifdef _WIN32
        {"a text file",
         [&] {
             initest::WriteFile(dir.File("notes.txt"), "This is not an executable.\r\n");
             return dir.File("notes.txt");
         }},
        {"a missing file", [&] { return dir.File("missing.exe"); }},
        {"a folder", [&] { return dir.Path(); }},
#else
        {"a text file",
         [&] {
             initest::WriteFile(dir.File("notes.txt"), "This is not an executable.\n");
             return dir.File("notes.txt");
         }},
        {"an ELF file without the section",
         [&] {
             initest::WriteFile(dir.File("nosection"), AsText(MakeElf({{".text", Bytes(64, 0x90)}}).Data));
             return dir.File("nosection");
         }},
        {"an ELF file whose block runs past its section",
         [&] {
             Bytes spoilt = Build(StandardRoot()).Data;
             // Offset 0 holds the root's total length. Claiming 100 bytes more than the section
             // contains, with all else left intact, makes that length the only thing wrong.
             Put16(spoilt, 0, static_cast<std::uint32_t>(spoilt.size() + 100));
             return WriteElf(dir, "spoilt", spoilt);
         }},
        {"a missing file", [&] { return dir.File("missing"); }},
        {"a folder", [&] { return dir.Path(); }},
        {"a device", [] { return std::string("/dev/null"); }},
        {"a FIFO", [&] { return mkfifo(dir.File("fifo").c_str(), 0600) == 0 ? dir.File("fifo") : std::string(); }},
#endif
    };
    for (const Row& row : rows) {
        const std::string path = row.Make();
        // Catches a failed mkfifo, which gives an empty path. The assertion ends the whole test,
        // so later rows do not run.
        ASSERT_FALSE(path.empty()) << row.What << " could not be made";
        // An ordinary blocking open of a FIFO for reading waits for a writer, so with that row a
        // wrong way of opening would hang here instead of failing.
        EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u) << path;
        EXPECT_EQ(Rows(path), kEmptyRows) << path;
        EXPECT_EQ(VersionCaption(path), "About:  ") << path;
    }
    // Kept out of the table because a std::string path cannot stand for null.
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}
