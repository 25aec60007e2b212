#pragma once
// Registry references: a path expression that names a registry value holding
// a path, written "ROOT\subkey||value name" with an optional "||sub-path".

#include <windows.h>

#include <string>

namespace velamen {

// "HKLM"/"HKEY_LOCAL_MACHINE", "HKCU"/"HKEY_CURRENT_USER",
// "HKCR"/"HKEY_CLASSES_ROOT", "HKUS"/"HKEY_USERS", in any case. Anything else
// answers nullptr, with which every open fails.
HKEY RegistryRootFromName(const std::wstring& name);

// The path the reference names: the string value, with the sub-path appended
// as a path component when one is given. A value that reads exactly
// "MyDocument:" (any case) stands for the user's Documents folder. A 32-bit
// process on 64-bit Windows falls back to the 64-bit view when the key is
// missing from its own. Empty when the reference is malformed or the value
// cannot be read.
std::wstring ResolveRegistryPathReference(const std::wstring& reference);

}  // namespace velamen
