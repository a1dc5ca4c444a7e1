// The version block on Linux: the calls over crafted ELF files, the block the
// build links into this very binary, and the about page's version list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/IniTestSupport.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Classes.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Version.h"
#include "tests/ElfImageSupport.h"
#include "tests/VersionBlockSupport.h"
#include "sysinfo/AboutUtil_U.h"
#include "tests/AboutTestSupport.h"

namespace {

using namespace versiontest;

// The program's version (from the build) as the fixed part's two words.
constexpr DWORD kVersionMS = (QUILLMERE_VERSION_MAJOR << 16u) | QUILLMERE_VERSION_MINOR;
// The patch number takes the high word and the low word stays 0, so patch 3 gives 0x00030000.
constexpr DWORD kVersionLS = QUILLMERE_VERSION_PATCH << 16u;

// Looks a section up in an image held in memory, through the same kind of read callback a file
// would need. An empty result means the lookup failed.
std::optional<Bytes> FindIn(const Bytes& image, std::string_view name = VERSION_SECTION_NAME)
{
    auto read = [&](std::uint64_t offset, void* out, std::size_t n) {
        // The offset is checked first so that the subtraction can't wrap. Testing offset + n
        // instead would let an offset near the 64-bit maximum wrap to a small sum and pass.
        if (offset > image.size() || n > image.size() - offset)
            return false;
        std::memcpy(out, image.data() + offset, n);
        return true;
    };
    return FindElfSection(read, image.size(), name);
}


// A crafted ELF file holding a version block, in a scratch folder.
class VersionFiles : public ::testing::Test {
protected:
    // Puts the block behind a .text section, so the lookup has to pass another section to reach
    // it.
    std::string WriteElf(const std::string& name, const Bytes& block)
    {
        const std::string path = Dir.File(name);
        initest::WriteFile(path, AsText(MakeElf({{".text", Bytes(40, 0x90)}, {".qversion", block}}).Data));
        return path;
    }
    std::vector<std::string> Rows(const std::string& path)
    {
        TStrings rows;
        FillVersionRows(rows, path);
        return rows.Lines();
    }

    initest::TempDir Dir;
};

// What the list shows when no value is found: the labels stay, right-aligned to 20 columns, and
// nothing follows the " = ".
const std::vector<std::string> kEmptyRows = {
    "           TradeMark = ", "        Company Name = ", "        File Version = ",
    "     Product Version = ", "           Copyright = ", "       Internal Name = ",
    "   Original Filename = ", "         Description = ", "        Product Name = ",
};

} // namespace

// ---------------------------------------------------------------------------
// The ELF section lookup

TEST(ElfSection, FoundInBothClassesBothByteOrdersAndWithExtendedNumbering)
{
    const Bytes block = Build(StandardRoot()).Data;
    const ElfOptions variants[] = {{true, false, false}, {false, false, false}, {true, true, false},
                                   {false, true, false}, {true, false, true}};
    for (const ElfOptions& o : variants) {
        // The neighbours' names are one character shorter and two longer than the wanted one, and
        // their bytes differ from the block. A lookup that compared only a prefix would return the
        // wrong data.
        const Elf e = MakeElf({{".text", Bytes(33, 1)}, {".qversio", Bytes(8, 2)}, {".qversion", block},
                               {".qversion.x", Bytes(8, 3)}}, o);
        const auto found = FindIn(e.Data);
        // Must stop the test here, because the next line dereferences the result.
        ASSERT_TRUE(found) << "64-bit " << o.Is64 << " big " << o.Big << " extended " << o.Extended;
        EXPECT_EQ(*found, block);
    }
    EXPECT_FALSE(FindIn(MakeElf({{".text", Bytes(8, 1)}}).Data));
}

// Each case damages one field of an image that is otherwise good, so a failure points at a single
// missing check in the lookup.
TEST(ElfSection, AHeaderThatPointsOutsideTheImageFindsNothing)
{
    const Bytes block = Build(StandardRoot()).Data;
    const Elf good = MakeElf({{".text", Bytes(16, 1)}, {".qversion", block}});
    // Section indexes count from the empty header at 0: .text is 1, the block 2 and the name table
    // 3. That makes 4 headers, so a name table index of 4 is the first one out of range.
    const std::size_t version = 2, strings = 3;
    const std::size_t size = good.Data.size();
    struct Case {
        const char* What;
        // Damages the copy it is given. The values sit near the limits where they can: size - 64
        // leaves room for one 64-byte section header and no more, and an offset of ~0 makes offset
        // plus size wrap round to a small number, which a check on the sum alone would accept.
        std::function<void(Bytes&)> Spoil;
    } cases[] = {
        {"not ELF", [&](Bytes& b) { b[1] = 'X'; }},
        {"unknown class", [&](Bytes& b) { b[4] = 3; }},
        {"unknown byte order", [&](Bytes& b) { b[5] = 0; }},
        {"unknown ELF version", [&](Bytes& b) { b[6] = 0; }},
        {"header cut short", [&](Bytes& b) { b.resize(40); }},
        {"no section headers", [&](Bytes& b) { PutN(b, good.ShOffField, 0, 8); }},
        {"section headers past the end", [&](Bytes& b) { PutN(b, good.ShOffField, size + 64, 8); }},
        {"section headers running past the end", [&](Bytes& b) { PutN(b, good.ShOffField, size - 64, 8); }},
        {"section count past the end", [&](Bytes& b) { PutN(b, good.ShNumField, 200, 2); }},
        {"header entries too small", [&](Bytes& b) { PutN(b, good.ShEntSizeField, 32, 2); }},
        {"name table index past the count", [&](Bytes& b) { PutN(b, good.ShStrNdxField, 4, 2); }},
        {"name table of the wrong type", [&](Bytes& b) { PutN(b, good.TypeField(strings), 1, 4); }},
        {"name table past the end", [&](Bytes& b) { PutN(b, good.SizeField(strings), size, 8); }},
        {"name past the name table", [&](Bytes& b) { PutN(b, good.NameField(version), 0x7FFFFFFF, 4); }},
        {"section data past the end", [&](Bytes& b) { PutN(b, good.OffsetField(version), size + 1, 8); }},
        {"section size past the end", [&](Bytes& b) { PutN(b, good.SizeField(version), size, 8); }},
        {"huge section offset", [&](Bytes& b) { PutN(b, good.OffsetField(version), ~0ull, 8); }},
        {"section without file bytes", [&](Bytes& b) { PutN(b, good.TypeField(version), 8, 4); }},
    };
    // The undamaged image must be found, or the cases below would pass for the wrong reason.
    ASSERT_TRUE(FindIn(good.Data));
    for (const Case& c : cases) {
        // A fresh copy each time keeps one case's damage out of the next.
        Bytes b = good.Data;
        c.Spoil(b);
        EXPECT_FALSE(FindIn(b)) << c.What;
    }
}

// ---------------------------------------------------------------------------
// The version calls over files

TEST_F(VersionFiles, ARealExecutableWithoutTheSectionHasNoVersionInformation)
{
    for (const char* path : {"/bin/true", "/usr/bin/env"}) {
        const std::string head = initest::ReadFile(path).substr(0, 4);
        // A path that isn't ELF, such as a script, is passed over. The literal is split because
        // "E" would be read as a further hex digit of the escape.
        if (head != "\x7f" "ELF")
            continue;
        // A size of 0 is how the call reports that a file has no version information. One ELF file
        // is enough, so the test returns after it.
        EXPECT_EQ(GetFileVersionInfoSizeA(path, nullptr), 0u) << path;
        return;
    }
    GTEST_SKIP() << "no system executable in ELF to look at";
}

TEST_F(VersionFiles, TheListShowsTheNineEntriesOfTheUsEnglishTable)
{
    const std::string path = WriteElf("tool", Build(StandardRoot()).Data);
    const std::vector<std::string> expected = {
        "           TradeMark = Acme(TM)", "        Company Name = Acme Ltd", "        File Version = 2.3.4.5",
        "     Product Version = 2.3",      "           Copyright = (C) Acme", "       Internal Name = tool",
        "   Original Filename = tool.exe", "         Description = A tool",   "        Product Name = Tool",
    };
    EXPECT_EQ(Rows(path), expected);
    EXPECT_EQ(VersionCaption(path), "About:  Tool");
    // Value indexes run from 1 to 11 and are not the row numbers. A row's index is its position
    // plus 3: File Version is row 2 and index 5, Product Name row 8 and index 11. Index 2 has a
    // value that the list doesn't show.
    EXPECT_EQ(VersionValueOf(path, 2), "Stuff");
    EXPECT_EQ(VersionValueOf(path, 1), "") << "no Author entry";
}

TEST_F(VersionFiles, AnotherLanguageOnlyGivesEmptyRowsAndTheBareCaption)
{
    // The key joins a language and a code page, and the table read is 040904E4. The second key has
    // the right language with another code page, the third the right code page with another
    // language, so both halves have to match.
    for (const char16_t* table : {u"040704B0", u"040904B0", u"080904E4"}) {
        const std::string path = WriteElf("other", Build(StandardRoot(table)).Data);
        EXPECT_EQ(Rows(path), kEmptyRows);
        EXPECT_EQ(VersionCaption(path), "About:  ");
    }
}

TEST_F(VersionFiles, BlanksTabsAndLineBreaksAroundAValueAreDropped)
{
    // Codes up to 32 go from both ends while the space inside "Quill mere" stays, and a value made
    // only of blanks becomes empty. The split literal keeps "1.0" from being read as part of the
    // hex escape.
    const Strings strings = {
        {u"ProductName", u" \t Quill mere\r\n "}, {u"CompanyName", u"\n\n\t "}, {u"FileVersion", u"\x01" u"1.0\x1f"},
        {u"InternalName", u"   "},               {u"LegalCopyright", u"\u00a0(C)\u00a0"},
    };
    const std::string path = WriteElf("blanks", Build(StandardRoot(u"040904E4", strings)).Data);
    EXPECT_EQ(VersionValueOf(path, 11), "Quill mere");
    EXPECT_EQ(VersionValueOf(path, 4), "");
    EXPECT_EQ(VersionValueOf(path, 5), "1.0");
    EXPECT_EQ(VersionValueOf(path, 8), "");
    // A no-break space is code 160, so it stays and comes out as the two UTF-8 bytes C2 A0.
    EXPECT_EQ(VersionValueOf(path, 7), "\xc2\xa0(C)\xc2\xa0") << "only codes of 32 or less are trimmed";
    EXPECT_EQ(VersionCaption(path), "About:  Quill mere");
}

TEST_F(VersionFiles, AnIndexOutsideTheTableIsAReadingError)
{
    const std::string path = WriteElf("tool", Build(StandardRoot()).Data);
    // The nearest values outside 1 to 11, and a negative one. They give the error text, whereas an
    // entry missing from the block gives an empty string.
    for (int index : {0, -1, 12})
        EXPECT_EQ(VersionValueOf(path, index), "Error Getting FileVersionInfo") << index;
    EXPECT_EQ(VersionValue(0), "Error Getting FileVersionInfo");
}

// ---------------------------------------------------------------------------
// The block the build links into this binary

TEST(BuiltVersionBlock, TheTestBinaryCarriesTheProgramsBlock)
{
    // On Linux this path leads to the running binary, wherever it was started from.
    const auto section = ReadFileSection("/proc/self/exe", VERSION_SECTION_NAME);
    ASSERT_TRUE(section) << "no .qversion section in /proc/self/exe";
    // The root as the published layout places it: the key at 6, the fixed info at 40.
    const Bytes& b = *section;
    // The fixed info starts at 40 and is 52 bytes long, so 92 bytes are needed before the reads
    // below.
    ASSERT_GE(b.size(), 92u);
    // The value length, a little-endian word at offset 2, must equal the size of the fixed info.
    EXPECT_EQ(b[2] | (b[3] << 8), 52);
    // The key is UTF-16, so each letter is followed by a zero byte. The explicit length of 6 keeps
    // the string from ending at the first one.
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 12), std::string("V\0S\0_\0", 6));
    EXPECT_EQ(Bytes(b.begin() + 40, b.begin() + 44), Dwords({0xFEEF04BD}));

    const Bytes info = MakeVersionInfo(b.data(), b.size());
    ASSERT_FALSE(info.empty());
    const auto root = Query(info, "\\");
    ASSERT_TRUE(root && root->size() >= sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed{};
    // Copied out because the bytes returned needn't be aligned for the structure.
    std::memcpy(&fixed, root->data(), sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, kVersionMS);
    EXPECT_EQ(fixed.dwFileVersionLS, kVersionLS);
    EXPECT_EQ(fixed.dwProductVersionMS, kVersionMS);
    EXPECT_EQ(fixed.dwProductVersionLS, kVersionLS);
    // The language is the low word and the code page the high one, so 0x04E40409 names the table
    // whose key is written 040904E4.
    EXPECT_EQ(Query(info, "\\VarFileInfo\\Translation"), AsText(Dwords({0x04E40409})));

    TStrings rows;
    FillVersionRows(rows, ParamStr0());
    EXPECT_EQ(rows.Lines(), kProgramVersionRows);
    // The label fills columns 0 to 19, which puts the separator at 20 in each row.
    for (const std::string& row : rows.Lines())
        EXPECT_EQ(row.substr(20, 3), " = ") << row;
    EXPECT_EQ(VersionValue(2), "Stuff");
    EXPECT_EQ(VersionValue(11), "Quillmere");
}

TEST(BuiltVersionBlock, TheProgramCarriesItToo)
{
    const std::string program = std::string(QUILLMERE_BINARY_DIR) + "/quillmere";
    // The program is a separate build target, so its absence skips the test and doesn't fail it.
    if (!std::filesystem::is_regular_file(program))
        GTEST_SKIP() << program << " is not built";
    EXPECT_EQ(VersionCaption(program), "About:  Quillmere");
    EXPECT_EQ(VersionValueOf(program, 5), QUILLMERE_FILE_VERSION);
}

// ---------------------------------------------------------------------------
// The about page's list and the window's caption

class VersionListPage : public AboutWindowTest {};

TEST_F(VersionListPage, FillingTheListSetsTheCaptionAndTheNineRows)
{
    // The old caption and two old rows show that filling replaces what was there: appending would
    // give 11 rows, not 9.
    AboutWindow->SetCaption("before");
    AboutWindow->ListBox1->Items().SetText("old\nrows\n");
    FillVersionList(AboutWindow->ListBox1);
    EXPECT_EQ(AboutWindow->Caption(), "About:  Quillmere");
    const TStrings& items = AboutWindow->ListBox1->Items();
    ASSERT_EQ(items.Count(), 9);
    EXPECT_EQ(items[0], "           TradeMark = Quillmere(TM)");
    EXPECT_EQ(items[8], "        Product Name = Quillmere");
}

TEST(VersionList, WithoutTheAboutWindowOnlyTheListIsFilled)
{
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    // The point of the test is a null AboutWindow: the caption has nowhere to go, and the list
    // must still be filled.
    ASSERT_EQ(AboutWindow, nullptr);
    TListBox list(nullptr);
    FillVersionList(&list);
    ASSERT_EQ(list.Items().Count(), 9);
    EXPECT_EQ(list.Items()[2], "        File Version = " QUILLMERE_FILE_VERSION);
}

// The about page as drawn: the note in its four rows and every version row whole.
TEST_F(VersionListPage, TheNoteAndEveryRowFitTheirControls)
{
    AboutWindow->Notebook1->SetPageIndex(1);
    // Lets the page change be painted before the screen's pixels are read.
    App->ProcessMessages();
    const TPixelBuffer& screen = Window()->Screen;
    // Ink is any pixel that isn't pure white; the mask leaves the top byte out of the comparison.
    const auto inkAt = [&](int x, int y) { return (screen.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };

    // The note's lines are not wrapped: three bands of ink with the empty line
    // between the second and the third.
    auto* memo = dynamic_cast<TMemo*>(AboutWindow->FindComponent("Memo5"));
    ASSERT_NE(memo, nullptr);
    TCanvas measure;
    measure.Font = memo->Font();
    // The lines as laid out equal the lines as stored only if none was wrapped at the control's
    // width.
    EXPECT_EQ(memo->DisplayLines(measure), memo->Lines().Lines());
    const TRect note = memo->VisibleRectInForm();
    std::vector<std::pair<int, int>> bands;  // first and last row of each band
    for (int y = note.Top; y < note.Bottom; ++y) {
        bool ink = false;
        for (int x = note.Left; x < note.Right && !ink; ++x)
            ink = inkAt(x, y);
        // A new band starts when the row above had no ink. With ink on rows 10 to 14 and 16 to 20,
        // row 16 finds the last band ending at 14, not 15, and opens a second one.
        if (ink && (bands.empty() || bands.back().second != y - 1))
            bands.push_back({y, y});
        else if (ink)
            bands.back().second = y;
    }
    const int lineHeight = measure.Metrics().Height;
    ASSERT_EQ(bands.size(), 3u) << "the note is drawn in " << bands.size() << " bands of ink";
    // Measured from top to top: neighbouring lines start about one line height apart, and the
    // empty line adds another.
    EXPECT_GT(bands[2].first - bands[1].first, lineHeight) << "no empty line before the last";

    // Each row's ink reaches into its last character: a row cut at the list's
    // edge stops short of it.
    TListBox* list = AboutWindow->ListBox1;
    const TRect box = list->VisibleRectInForm();
    measure.Font = list->Font();
    for (int i = 0; i < list->Items().Count(); ++i) {
        const std::string& row = list->Items()[i];
        const int top = box.Top + i * list->ItemHeight();
        // Stays -1 if the row has no ink at all, which then fails the check on its last character.
        int right = -1;
        for (int y = top; y < top + list->ItemHeight(); ++y)
            for (int x = box.Left; x < box.Right; ++x)
                if (inkAt(x, y))
                    right = std::max(right, x);
        // The text starts 2 pixels inside the box, so this is where the whole row would end if
        // nothing cut it.
        const int textRight = box.Left + 2 + measure.TextWidth(row);
        // Takes the last byte as the last character, so a row must not be empty and must end in a
        // single-byte character.
        const int lastCell = measure.TextWidth(row.substr(row.size() - 1));
        EXPECT_LE(textRight, box.Right) << "row " << i << " \"" << row << "\" ends at " << textRight;
        // If the text should end at 200 and its last character is 6 wide, ink has to be found
        // beyond 194.
        EXPECT_GT(right, textRight - lastCell) << "row " << i << " \"" << row << "\": ink ends at " << right;
    }
}
