// ZRV_RegistryKey: single values under one key of a settings tree, 32-bit numbers and texts, with
// a default for reads. The tree of a root key is a settings file of the program's company
// (HKEY_CURRENT_USER: the user's, HKEY_LOCAL_MACHINE: the system's); the sub-key path
// ("Software\Korvo\Vimco") names its groups. Every value carries its type, so a number is never
// read from a text or the other way round. Each call opens the key, does its work and closes it.
#pragma once

#include "platform/CString.h"

#include <QSettings>

#include <cstdint>
#include <memory>

struct ZRV_RegistryRootTag;
using HKEY = ZRV_RegistryRootTag*;
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::intptr_t(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::intptr_t(0x80000002));

class ZRV_RegistryKey
{
public:
    ZRV_RegistryKey(HKEY root, const CString& subKey) : m_subKey(subKey), m_root(root) {}

    // The key, ready to read and write; null for an unknown root or a store that cannot be used.
    std::unique_ptr<QSettings> Open();
    DWORD GetDword(const char* name, DWORD defaultValue);
    CString GetString(const char* name, const CString& defaultValue);
    bool SetDword(const char* name, DWORD value);
    bool SetString(const char* name, const char* text);

private:
    CString m_subKey;
    HKEY m_root;
};
