/*
 * Maps folder numbers to item id lists and lists back to paths. The folder source supplies a path,
 * SHGetSpecialFolderLocation packs it into a malloc'ed block, and SHGetPathFromIDListA unpacks
 * that layout again. The caller owns the list until it passes it to CoTaskMemFree, which has to
 * match the malloc.
 */
#include "platform/win32/Shell.h"

#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Item id lists
//
// One item holding a file-system path, then the terminating empty item:
//   WORD cb (2 + 1 + path length + 1), BYTE kind, the path, NUL, WORD 0

namespace {

constexpr BYTE kPathItem = 0x51;

std::unique_ptr<ShellFolderSource>& Source()
{
    static std::unique_ptr<ShellFolderSource> source = MakeDefaultShellFolderSource();
    return source;
}

} // namespace

std::unique_ptr<ShellFolderSource> SetShellFolderSource(std::unique_ptr<ShellFolderSource> source)
{
    std::swap(Source(), source);
    return source;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* pidl)
{
    if (!pidl)
        return E_INVALIDARG;
    *pidl = nullptr;
    const std::optional<std::string> path = Source() ? Source()->FolderPath(folder) : std::nullopt;
    // An item's cb is 16 bits; a longer path has no location.
    if (!path || path->size() > 0xFFFF - 4)
        return E_FAIL;
    // The path "/opt" gives cb = 2 + 1 + 4 + 1 = 8 in a block of 10 bytes, the last two being the
    // terminating item.
    const std::size_t cb = 2 + 1 + path->size() + 1;
    auto* list = static_cast<BYTE*>(std::malloc(cb + 2));
    if (!list)
        return E_OUTOFMEMORY;
    const WORD itemSize = static_cast<WORD>(cb);
    std::memcpy(list, &itemSize, 2);
    list[2] = kPathItem;
    std::memcpy(list + 3, path->c_str(), path->size() + 1);
    std::memset(list + cb, 0, 2);
    *pidl = reinterpret_cast<LPITEMIDLIST>(list);
    return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path)
{
    if (!path)
        return FALSE;
    path[0] = '\0';
    if (!pidl)
        return FALSE;
    const auto* list = reinterpret_cast<const BYTE*>(pidl);
    WORD cb = 0;
    std::memcpy(&cb, list, 2);
    // The size test comes first: an empty list has cb 0 and no kind byte to read, and cb - 4 below
    // would wrap.
    if (cb < 4 || list[2] != kPathItem)
        return FALSE;
    const std::size_t length = cb - 4u;
    // 259 characters plus the NUL just fill MAX_PATH.
    if (length + 1 > static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    std::memcpy(path, list + 3, length + 1);
    return TRUE;
}

void CoTaskMemFree(void* memory) { std::free(memory); }
