#pragma once
// On Windows the generated resource table (tools/embed.cpp --windows-table) holds
// the names; each entry's bytes are the executable's own resource of that name
// and type, found when the program starts.
#include "platform/win32/EmbeddedResources.h"

// The table entry of the program's resource; a resource missing from the
// executable is a fault of the build, and stops the program with its name.
EmbeddedResource ProgramResource(const char* name, const char* type, const char* fileName);
