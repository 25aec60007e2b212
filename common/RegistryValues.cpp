#include "common/RegistryValues.h"

#include "common/EnvironmentStrings.h"
#include "common/RegKey.h"
#include "common/Wow64.h"

// These go through RegKey rather than the shell's SHGetValueW/SHSetValueW so
// that the program has one registry access path. The results are the shell's:
// text of any length, REG_EXPAND_SZ expanded, keys created on write. Where the
// shell would hand back the raw bytes of a value of another type as text or
// as a DWORD, these answer the default instead.

namespace velamen {
namespace {

bool CreateAndWrite(HKEY root, const std::wstring& subkey, REGSAM access, auto write) {
  RegKey key;
  return key.Create(root, subkey, access) == ERROR_SUCCESS && write(key) == ERROR_SUCCESS;
}

}  // namespace

std::wstring ReadRegistryString(HKEY root, const std::wstring& subkey, const std::wstring& name) {
  if (root == nullptr) return {};
  RegKey key;
  if (key.Open(root, subkey, KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  DWORD type = REG_NONE;
  DWORD bytes = 0;
  std::wstring text;
  if (key.QueryValueInfo(name, &type, &bytes) != ERROR_SUCCESS || key.ReadString(name, &text) != ERROR_SUCCESS) {
    return {};
  }
  return type == REG_EXPAND_SZ ? ExpandEnvironmentText(text) : text;
}

ULONGLONG ReadRegistryQword(HKEY root, const std::wstring& subkey, const std::wstring& name,
                            ULONGLONG defaultValue) {
  RegKey key;
  ULONGLONG value = defaultValue;
  if (key.Open(root, subkey, KEY_READ) == ERROR_SUCCESS) (void)key.ReadQword(name, &value);
  return value;
}

bool WriteRegistryQword(HKEY root, const std::wstring& subkey, const std::wstring& name, ULONGLONG value) {
  return CreateAndWrite(root, subkey, KEY_ALL_ACCESS,
                        [&](const RegKey& key) { return key.WriteQword(name, value); });
}

bool WriteRegistryString(HKEY root, const std::wstring& subkey, const std::wstring& name,
                         const std::wstring& value, RegistryView view) {
  // The view flag matters only to a 32-bit process on 64-bit Windows.
  const REGSAM access = KEY_ALL_ACCESS | (view == RegistryView::k64Bit && IsWow64() ? KEY_WOW64_64KEY : 0);
  return CreateAndWrite(root, subkey, access, [&](const RegKey& key) { return key.WriteString(name, value); });
}

std::vector<std::wstring> ListUserSubkeys(const std::wstring& subkey) {
  // Listing needs read access only; asking for more would fail on keys the
  // user may read but not change.
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, subkey, KEY_READ) != ERROR_SUCCESS) return {};
  return key.SubkeyNames();
}

DWORD ReadMachineDword(const std::wstring& subkey, const std::wstring& name) {
  RegKey key;
  DWORD value = 0;
  if (key.Open(HKEY_LOCAL_MACHINE, subkey, KEY_QUERY_VALUE) == ERROR_SUCCESS) (void)key.ReadDword(name, &value);
  return value;
}

bool WriteMachineDword(const std::wstring& subkey, const std::wstring& name, DWORD value) {
  return CreateAndWrite(HKEY_LOCAL_MACHINE, subkey, KEY_SET_VALUE,
                        [&](const RegKey& key) { return key.WriteDword(name, value); });
}

}  // namespace velamen
