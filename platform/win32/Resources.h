#pragma once
// The kernel32 module and resource calls: the program's module and its file, and
// its resources (find one by name and type, load it, lock it to reach its bytes).
// On Linux the resources are the table linked into the program; on Windows they
// are the executable's own resources, read by the system's calls, which are made
// only with handles that these calls handed out.
#include <string>

#include "platform/win32/WinTypes.h"

// Opaque handles. A module handle stands for the program itself (the only module
// we have); a resource handle for one entry of its table.
struct HMODULE__;
struct HRSRC__;
struct HGLOBAL__;
using HMODULE = HMODULE__*;
using HINSTANCE = HMODULE;
using HRSRC = HRSRC__*;
using HGLOBAL = HGLOBAL__*;

// The program's module for a null name. Any other name gives null on Linux, and
// the system's answer on Windows.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Copies the full path of the program's executable (module null, or the
// program's module), as UTF-8 with its null, into fileName and returns its
// length without the null. A path that does not fit is cut to size - 1 bytes
// and the result is size. 0 when the path cannot be found, for any other
// module, and when size is 0.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The full path of the program's executable as UTF-8, however long; empty when
// it cannot be found. On Linux the kernel's link to the running executable, on
// Windows the system's GetModuleFileNameW.
std::string ProgramFilePath();

// Finds the resource of that name and type, both matched without regard to case
// ("click", "wave" finds CLICK of type WAVE). A null module means the program.
// Null when there is no such resource, for a module that is not the program, and
// for numeric names or types (our table holds named resources only).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The loaded resource; null for a resource handle that FindResourceA did not give.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The first byte of a loaded resource, valid for the program's lifetime; the
// bytes are read-only. Null for a null or unknown handle.
void* LockResource(HGLOBAL loaded);
// The resource's size in bytes; 0 for a null or unknown handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);
