/*
 * Picks the dialog product name: the caller's default outside the managed team edition, else the
 * name from the active theme's registry key, defaulted and cut by ManagedProductName.
 */
#include "suitelink/ProductDisplayName.h"

#include "suitelink/EditionFlags.h"
#include "common/RegKey.h"
#include "suitelink/SuitePaths.h"

namespace velamen {
namespace {

std::wstring ReadMachineString(const std::wstring& subkey, const wchar_t* name) {
  RegKey key;
  std::wstring value;
  if (key.Open(HKEY_LOCAL_MACHINE, subkey, KEY_READ) != ERROR_SUCCESS) return {};
  // A missing key and a missing value both read as empty.
  return key.ReadString(name, &value) == ERROR_SUCCESS ? value : std::wstring();
}

}  // namespace

std::wstring ManagedProductName(const std::wstring& configured) {
  if (configured.empty()) return kManagedDefaultProductName;
  // E.g. a 15-character name keeps its first 12 characters; shorter names pass whole.
  return configured.substr(0, kProductNameLimit);
}

std::wstring ProductDisplayNameFor(DWORD editionFlags, const std::wstring& defaultName) {
  if ((editionFlags & kEditionManagedTeam) == 0) return defaultName;
  std::wstring skin = ReadMachineString(kThemeKey, L"skin");
  if (skin.empty()) skin = L"team40default";
  // kManagedThemeKey is joined to the skin name directly.
  return ManagedProductName(
      ReadMachineString(std::wstring(kManagedThemeKey) + skin, L"productname"));
}

std::wstring GetProductDisplayName(const std::wstring& defaultName) {
  return ProductDisplayNameFor(EditionFlags(), defaultName);
}

}  // namespace velamen
