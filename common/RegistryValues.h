#pragma once
// One-call registry reads and writes for settings shared with the suite.
// Reads answer a default instead of failing; writes answer whether the value
// was stored. Deleting a key tree is RegKey::DeleteTree.

#include <windows.h>

#include <string>
#include <vector>

namespace velamen {

enum class RegistryView {
  kDefault,  // the view of the build: 32-bit processes see Wow6432Node
  k64Bit,    // the native view of 64-bit Windows, also from a 32-bit process
};

// A REG_SZ or REG_EXPAND_SZ value of any length, REG_EXPAND_SZ with its
// environment variables expanded. Empty when the key or value is missing, the
// value holds no text, or `root` is null.
std::wstring ReadRegistryString(HKEY root, const std::wstring& subkey, const std::wstring& name);

// The value when it is a REG_QWORD, else `defaultValue`.
ULONGLONG ReadRegistryQword(HKEY root, const std::wstring& subkey, const std::wstring& name,
                            ULONGLONG defaultValue);

// Create the key (and missing parents) when it does not exist.
bool WriteRegistryQword(HKEY root, const std::wstring& subkey, const std::wstring& name, ULONGLONG value);
bool WriteRegistryString(HKEY root, const std::wstring& subkey, const std::wstring& name,
                         const std::wstring& value, RegistryView view = RegistryView::kDefault);

// Names of the subkeys of HKEY_CURRENT_USER\subkey in enumeration order;
// empty when the key cannot be read.
std::vector<std::wstring> ListUserSubkeys(const std::wstring& subkey);

// DWORD values under HKEY_LOCAL_MACHINE. A missing value, or one of another
// type, reads as 0; the write creates the key when it does not exist.
DWORD ReadMachineDword(const std::wstring& subkey, const std::wstring& name);
bool WriteMachineDword(const std::wstring& subkey, const std::wstring& name, DWORD value);

}  // namespace velamen
