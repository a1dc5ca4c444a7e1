#pragma once
// The kernel32 resource calls over the resource table linked into the program:
// find a resource by name and type, load it, lock it to reach its bytes.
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

// The program's module for a null name; null for any other module name.
HMODULE GetModuleHandleA(LPCSTR moduleName);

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
