#include "platform/win32/EmbeddedResources.h"

#include <strings.h>

const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type)
{
    if (!name || !type)
        return nullptr;
    for (const EmbeddedResource* r = g_EmbeddedResources; r->Name; ++r)
        if (strcasecmp(r->Name, name) == 0 && strcasecmp(r->Type, type) == 0)
            return r;
    return nullptr;
}
