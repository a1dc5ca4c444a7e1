#pragma once
// Helpers of the about window's system pages: the padding of labels, the version
// information list and the misc system list.
#include <string>

class TStrings;
class TListBox;
class TMemo;

// Fits S to Width characters: cut when longer, else Fill repeated once per
// missing character before S (or after it when AtEnd).
std::string PadText(const std::string& S, const std::string& Fill, int Width, bool AtEnd);

// --- Version information list ------------------------------------------------

// The keys of the version block's string table, numbered 1 to 11 as the list's rows
// name them (entry 0 is not a key; entries 1 and 2 are never shown).
extern const char* const VersionKeys[12];

// The value of VersionKeys[Index] in the string table "040904E4" of the running
// executable's version block, without leading and trailing characters of code 32 or
// less; empty when the block or the entry is missing; "Error Getting
// FileVersionInfo" when reading fails (an Index outside 1 to 11 included). Reads the
// file again on every call.
std::string VersionValue(int Index);

// Sets the about window's caption to "About:  " and the product name, then fills
// List with the nine rows "<label right-aligned in 20> = <value>".
void FillVersionList(TListBox* List);

// The same, over the version block of the file at ExePath.
std::string VersionValueOf(const std::string& ExePath, int Index);
std::string VersionCaption(const std::string& ExePath);
void FillVersionRows(TStrings& Rows, const std::string& ExePath);

// --- Misc system list --------------------------------------------------------

// Fills Memo with the thirteen lines of registry facts and List with two empty rows
// and the seven special folder rows.
void FillSystemInfo(TMemo* Memo, TListBox* List);

// The row of special folder Index (0 to 6): its label right-aligned in 12, " = "
// and its path; empty when the folder has no file-system location (or Index is
// outside 0 to 6).
std::string SpecialFolderLine(int Index);

// The two halves of FillSystemInfo, over plain string lists.
void FillSystemLines(TStrings& Lines);
void FillFolderRows(TStrings& Rows);
