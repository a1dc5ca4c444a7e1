/*
 * Finds a resource by scanning the table in order up to its null Name, so the first match wins.
 */
#include "platform/win32/EmbeddedResources.h"

#include "platform/win32/CodePage.h"

const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type)
{
    if (!name || !type)
        return nullptr;
    for (const EmbeddedResource* r = g_EmbeddedResources; r->Name; ++r)
        if (EqualsIgnoringCase(r->Name, name) && EqualsIgnoringCase(r->Type, type))
            return r;
    return nullptr;
}
