#pragma once
// The resource table that tools/embed.cpp generates from resources/: each entry is
// one file, named by its stem in upper case and typed by its extension (FORM,
// BITMAP, JPEG, WAVE, ICON). On Linux the table holds the files' bytes; on Windows
// they are the executable's own resources, and the table points at them.
#include <cstddef>

struct EmbeddedResource {
    const char* Name;      // file stem, upper case ("IMGCLOSEA")
    const char* Type;      // "FORM", "BITMAP", "JPEG", "WAVE", "ICON"
    const char* FileName;  // the file's own name, for messages ("AboutWindow.dfm")
    const unsigned char* Data;
    std::size_t Size;
};

// Ends with an entry whose Name is null.
extern const EmbeddedResource g_EmbeddedResources[];

// Finds an entry by name and type, without regard to case; null when absent.
const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type);
