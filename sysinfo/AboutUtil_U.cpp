/*
 * Builds the text that the about window's system pages show, from three sources: an executable's
 * version block, values under HKEY_LOCAL_MACHINE and the shell's special folders. Labels that need
 * aligning pass through PadText, and the filling functions clear their target before adding, so a
 * second call replaces the rows. The functions that take controls work out the executable path or
 * the control's string list and leave the rows to those that take plain TStrings. A version value
 * or folder that cannot be read becomes an error text or an empty row, so the rows after it keep
 * their places.
 */
#include "sysinfo/AboutUtil_U.h"

#include <cstring>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Shell.h"
#include "platform/win32/Version.h"

// Lengths count bytes. With a one-character Fill the result is exactly Width long: "File Version"
// (12) in 20 gets 8 spaces. A longer Fill overshoots, since it is added whole for each missing
// place: "ab" in 4 with "xy" gives "xyxyab".
std::string PadText(const std::string& S, const std::string& Fill, int Width, bool AtEnd)
{
    const int length = static_cast<int>(S.size());
    if (Width == length)
        return S;
    // A negative Width counts as 0 and gives an empty string; cast directly to size_t it would be
    // huge and return S uncut.
    if (Width < length)
        return S.substr(0, static_cast<size_t>(Width < 0 ? 0 : Width));
    std::string fill;
    for (int i = 0; i < Width - length; ++i)
        fill += Fill;
    return AtEnd ? S + fill : fill + S;
}

// ---------------------------------------------------------------------------
// [SECTION] Version information list

const char* const VersionKeys[12] = {
    "",                 // not a key: the table is numbered from 1
    "Author",           // 1
    "Comments",         // 2
    "LegalTradeMarks",  // 3
    "CompanyName",      // 4
    "FileVersion",      // 5
    "ProductVersion",   // 6
    "LegalCopyright",   // 7
    "InternalName",     // 8
    "OriginalFilename", // 9
    "FileDescription",  // 10
    "ProductName",      // 11
};

namespace {

const char* const kVersionError = "Error Getting FileVersionInfo";

struct VersionRow {
    const char* Label;
    int Key;
};

// The numbers index VersionKeys, so reordering that table means renumbering here. The order of
// these entries is the order of the rows on screen.
const VersionRow kVersionRows[] = {
    {"TradeMark", 3},     {"Company Name", 4},      {"File Version", 5},
    {"Product Version", 6}, {"Copyright", 7},       {"Internal Name", 8},
    {"Original Filename", 9}, {"Description", 10}, {"Product Name", 11},
};

} // namespace

// Exceptions thrown inside end in this function's own catch, so one unreadable value costs its row
// and not the rest of the list.
std::string VersionValueOf(const std::string& ExePath, int Index)
{
    try {
        // Must come before VersionKeys is indexed: 0 or 12 ends as the error text instead of
        // looking up a non-key or reading past the table.
        if (Index < 1 || Index > 11)
            throw Exception("Range check error");
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(ExePath.c_str(), &handle);
        if (size == 0)
            return {};
        std::vector<BYTE> block(size, 0);
        if (!GetFileVersionInfoA(ExePath.c_str(), handle, size, block.data()))
            throw Exception("The version information of " + ExePath + " could not be read");
        void* value = nullptr;
        UINT length = 0;
        // Index 5 asks for "StringFileInfo\040904E4\FileVersion". A file that keeps its strings
        // under another table name yields empty values.
        const std::string query = std::string("StringFileInfo\\040904E4\\") + VersionKeys[Index];
        if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || !value)
            return {};
        const auto* text = static_cast<const char*>(value);
        // The text lies inside block, so it is copied before block is released. strnlen stops at
        // the terminator, or at length if there is none.
        return Trim(std::string(text, strnlen(text, length)));
    } catch (const std::exception&) {
        return kVersionError;
    }
}

std::string VersionValue(int Index) { return VersionValueOf(ParamStr0(), Index); }

// Key 11 is ProductName. When reading fails, the error text itself follows the prefix in the
// caption.
std::string VersionCaption(const std::string& ExePath) { return "About:  " + VersionValueOf(ExePath, 11); }

void FillVersionRows(TStrings& Rows, const std::string& ExePath)
{
    TStrings::UpdateScope update(Rows);
    Rows.Clear();
    for (const VersionRow& row : kVersionRows)
        Rows.Add(PadText(row.Label, " ", 20, false) + " = " + VersionValueOf(ExePath, row.Key));
}

// The caption set is that of the form the list belongs to: the about window,
// whose description holds ListBox1. A list of no form fills only its rows.
void FillVersionList(TListBox* List)
{
    const std::string exe = ParamStr0();
    // The cast gives null both for a list without an owner and for an owner that is not a form;
    // either way the caption is skipped.
    if (auto* form = dynamic_cast<TForm*>(List->Owner()))
        form->SetCaption(VersionCaption(exe));
    FillVersionRows(List->Items(), exe);
}

// ---------------------------------------------------------------------------
// [SECTION] Misc system list

namespace {

const char* const kPolicyKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const char* const kVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

struct RegistryLine {
    const char* Label;
    const char* Value;
};

const RegistryLine kVersionLines[] = {
    {"Windows Version - ", "ProductName"},      {"Registered Owner - ", "RegisteredOwner"},
    {"Installation Type - ", "InstallationType"}, {"Current Version - ", "CurrentVersion"},
    {"Display Version - ", "DisplayVersion"},   {"Edition ID - ", "EditionID"},
};

struct SpecialFolder {
    const char* Label;
    int Csidl;
};

const SpecialFolder kSpecialFolders[] = {
    {"Windows", CSIDL_WINDOWS},        {"Desktop", CSIDL_DESKTOP},
    {"System", CSIDL_SYSTEM},          {"System x86", CSIDL_SYSTEMX86},
    {"Files", CSIDL_PROGRAM_FILES},    {"Files x86", CSIDL_PROGRAM_FILESX86},
    {"Files Common", CSIDL_PROGRAM_FILES_COMMON},
};

// Used for the two legal notice lines only; an empty value among the version lines leaves just its
// label.
std::string OrNone(const std::string& value) { return value.empty() ? "None" : value; }

} // namespace

void FillSystemLines(TStrings& Lines)
{
    TStrings::UpdateScope update(Lines);
    Lines.Clear();
    Lines.Add("Some stuff about Windows that's perfectly worthless most of the time, but in 1992 it was info you "
              "often needed to verify.");
    Lines.Add("");
    Lines.Add("");
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        registry.OpenKeyReadOnly(kPolicyKey);
        Lines.Add("Legal Notice Caption - " + OrNone(registry.ReadString("legalnoticecaption")));
        Lines.Add("Legal Notice - " + OrNone(registry.ReadString("legalnoticetext")));
        Lines.Add("");
        registry.CloseKey();
    }
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        registry.OpenKeyReadOnly(kVersionKey);
        // Adds one line per table entry, six in all; with the six lines before and the blank one
        // after, that makes thirteen.
        for (const RegistryLine& line : kVersionLines)
            Lines.Add(line.Label + registry.ReadString(line.Value));
        registry.CloseKey();
    }
    Lines.Add("");
}

std::string SpecialFolderLine(int Index)
{
    // The limit 6 is the last index of kSpecialFolders and also ends the loop in FillFolderRows,
    // so all three change together.
    if (Index < 0 || Index > 6)
        return {};
    const SpecialFolder& folder = kSpecialFolders[Index];
    const std::string label = PadText(folder.Label, " ", 12, false);
    // Without an application or a main form the shell call gets no owner window, so the function
    // also works before either exists.
    HWND owner = Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
    LPITEMIDLIST location = nullptr;
    if (!SUCCEEDED(SHGetSpecialFolderLocation(owner, folder.Csidl, &location)) || !location)
        return {};
    char path[MAX_PATH] = {};
    const bool converted = SHGetPathFromIDListA(location, path);
    // The shell allocated this item list and the caller must free it. Freeing before the result is
    // tested covers the failed conversion too.
    CoTaskMemFree(location);
    if (!converted)
        return {};
    return label + " = " + std::string(path, strnlen(path, sizeof path));
}

void FillFolderRows(TStrings& Rows)
{
    TStrings::UpdateScope update(Rows);
    Rows.Clear();
    Rows.Add("");
    Rows.Add("");
    // A folder without a path still adds its empty row, so folder Index stands at row Index + 2:
    // "System" (2) is row 4.
    for (int index = 0; index <= 6; ++index)
        Rows.Add(SpecialFolderLine(index));
}

void FillSystemInfo(TMemo* Memo, TListBox* List)
{
    FillSystemLines(Memo->Lines());
    FillFolderRows(List->Items());
}
