#pragma once
// The class library's registry accessor: one root, at most one open key, string
// reads. Over the registry calls of platform/win32.
#include <string>

#include "platform/win32/Registry.h"

class TRegistry {
public:
    // Root HKEY_CURRENT_USER, access KEY_ALL_ACCESS, as the class library starts.
    TRegistry();
    explicit TRegistry(REGSAM access);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key first.
    void SetRootKey(HKEY root);
    // The access OpenKey asks for.
    REGSAM Access() const { return FAccess; }
    void SetAccess(REGSAM access) { FAccess = access; }
    // The open key, or null.
    HKEY CurrentKey() const { return FCurrentKey; }
    // Path of the open key from the root, without a leading backslash.
    const std::string& CurrentPath() const { return FCurrentPath; }

    // Opens key with Access, relative to the open key, or to the root when key starts
    // with a backslash or no key is open. The new key replaces the open one; when it
    // cannot be opened the open key stays and the result is false. Keys are never
    // created here: our roots answer from facts of the system and cannot be written,
    // so with canCreate a missing key is still false.
    bool OpenKey(const std::string& key, bool canCreate = false);
    // The same with KEY_READ.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();

    // The value's text up to its first null. A missing value, no open key, or a value
    // that is not a string (REG_SZ or REG_EXPAND_SZ, the latter unexpanded) reads as
    // an empty string: a reader of facts that meets an odd value shows nothing rather
    // than failing.
    std::string ReadString(const std::string& name) const;
    bool ValueExists(const std::string& name) const;

private:
    bool Open(const std::string& key, REGSAM access);

    HKEY FRootKey = HKEY_CURRENT_USER;
    REGSAM FAccess = KEY_ALL_ACCESS;
    HKEY FCurrentKey = nullptr;
    std::string FCurrentPath;
};
