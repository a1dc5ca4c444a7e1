#pragma once
// The private-profile calls of kernel32, answered by an ini engine of our own
// (the text, IniText.h) over a real file (replaced whole, DurableFile.h).
//
// Reading: section and key names match without regard to case (ASCII), the first
// matching section and the first matching key in it win. Spaces and tabs around
// names and values are dropped, and one pair of matching quotes around a value
// too. Lines starting with ';' or '#' are comments. A line ends at CR LF, LF or
// a CR alone. A line holding a NUL byte is broken: its value reads as missing.
// A file starting with the byte-order mark FF FE is UTF-16LE, read as UTF-8.
// Empty section and key names are not listed. A file that is missing, unreadable, not a
// regular file or larger than 64 MiB reads as empty. Reads never fail.
//
// Writing: a write edits the text and keeps every other line byte for byte. A
// value is replaced in place; a missing key goes after the last key line of its
// section (before the blank lines that end it); a missing section goes at the end
// of the file, after one blank line. New lines take the file's line ending (that
// of its first line: CR LF, LF or CR; for a new file CR LF on Windows, LF on
// Linux), and a UTF-16LE file stays UTF-16LE. A write that changes no byte (the
// value already there, a delete of what is missing) writes nothing and returns
// TRUE: no lock, no temporary file, so it succeeds on a read-only file or folder.
//
// Every write is a read-modify-write under exclusive advisory locks on the file
// and on its folder, so concurrent writers of different keys never lose each
// other's values. The locks need no rights beyond the write's own (a folder that
// can be written but not read is written), and a write waits for them 200 ms at
// most: a lock held longer, by anyone who can read the file or the folder, does
// not stop the write, which then goes on without it. The new text goes to a
// temporary file in the same folder (named after the file and the writer's
// process id; one left by a writer that was killed is removed by the next write),
// is flushed to disk and renamed over the old file, keeping the old file's
// permission bits: a crash at any moment leaves the old file or the new one,
// never a mix. A settings file that is a symbolic link is written through the
// link (the target is replaced, the link stays) when, on Linux, every link on
// the way belongs to the user running the program or to root. A write that
// cannot be made leaves the old file as it was and returns FALSE: a read-only
// file (no write permission bit at all, as the Windows read-only attribute) or
// folder, a full disk, a file that exists but cannot be read, a link of another
// user, a UTF-16LE file that ends in half a word or would be given bytes that
// are no UTF-8, or names and values that would break the file's lines (line
// breaks anywhere, ']' in a section name, '=' in a key, a key starting with
// '[', ';' or '#').
#include "platform/win32/WinTypes.h"

// Copies the value of key `keyName` of section `appName` into `returned` (at most
// `size` - 1 characters and a terminating NUL) and returns the number of
// characters copied; a value that does not fit is cut, and the result is then
// `size` - 1. A missing value gives `defaultValue` with its trailing blanks
// removed (an empty text when null). With `keyName` null the key names of the
// section are returned instead, and with `appName` null the section names: each
// name followed by a NUL, the list followed by one more; a list that does not fit
// is cut and ends in two NULs, the result then being `size` - 2.
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName);

// Sets key `keyName` of section `appName` to `value`, creating the file, the
// section and the key as needed. A null `value` deletes the key, a null `keyName`
// deletes the whole section; deleting what is not there changes nothing. Returns
// FALSE when the write cannot be made (see above), TRUE otherwise.
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);

// Not a kernel32 call: several keys of one section set in one write of the
// file, as the same number of WritePrivateProfileStringA calls would set them
// one after another, but with one lock, one temporary file and one rename, so
// a reader or a crash sees all of them or none. FALSE, with the file as it
// was, when any one of them cannot be written; a null key or value is refused.
// With no values it changes nothing and tells whether a write can be made now
// (the file readable and not read-only, its folder there); with values all
// already there it writes nothing and is TRUE, as those calls would be.
struct ProfileValue {
    LPCSTR Key;
    LPCSTR Value;
};
BOOL WritePrivateProfileValues(LPCSTR appName, const ProfileValue* values, std::size_t count, LPCSTR fileName);
