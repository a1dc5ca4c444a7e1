#pragma once
// WinExec: starting a program by its command line, the way the welcome page's
// icons start the classic accessories. On Windows it is the system's WinExec
// (the command line goes in the ANSI code page; a null one gives 2); on Linux it
// is ours, as described below.
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_SHOW = 5;

// The result WinExec gives for a program that was started (any value above 31
// means started).
inline constexpr UINT WINEXEC_STARTED = 33;

// Starts the program that the first token of cmdLine names, with the other tokens
// as its arguments, and returns at once without waiting for it. The program is
// looked up on PATH by the exact name given (a name with a slash is used as a
// path); when that finds nothing or it cannot start, the classic accessory
// names ("calc.exe", "notepad.exe", ...; matched without regard to case) start
// the first Linux counterpart that can: one found on PATH that cannot be
// executed (a script whose interpreter is missing) gives way to the next.
// When nothing starts, one line on standard error names every candidate tried
// and why it did not start. No shell is involved. The program runs in a session of its
// own with standard input from /dev/null, only descriptors 0, 1 and 2 inherited
// and our environment, and it never becomes a zombie of ours.
// showCmd has no Linux counterpart: the program's own window manager places it.
// Returns WINEXEC_STARTED, 2 when there is nothing to start (empty command line,
// unknown name, no counterpart installed), 3 when a folder of a given path does
// not exist, 11 when the file is not a program the system can run, 5 when access
// is denied, 0 when the system is out of resources; of several candidates
// found, the last one's.
UINT WinExec(LPCSTR cmdLine, UINT showCmd);

// Splits a command line into its tokens by the C runtime's rules: blanks and tabs
// separate; double quotes group and are dropped; 2n backslashes before a quote
// give n backslashes, 2n+1 give n and a literal quote; "" inside quotes is a
// literal quote; other backslashes are literal. In the first token, the program
// name, quotes group too but backslashes are always literal (it may be a path).
std::vector<std::string> SplitCommandLine(const std::string& cmdLine);
