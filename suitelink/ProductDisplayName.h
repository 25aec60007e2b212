#pragma once
// The product name dialogs show: the suite's own name, or in the managed
// team edition the name the organisation's theme gives.

#include <windows.h>

#include <string>

namespace velamen {

inline constexpr wchar_t kManagedDefaultProductName[] = L"Qor企业安全云";
inline constexpr size_t kProductNameLimit = 12;

// The managed edition's name from its configured value: empty becomes
// kManagedDefaultProductName, longer than 12 characters is cut to 12.
std::wstring ManagedProductName(const std::wstring& configured);

// For given edition flags: without the managed team bit the default as it
// is; else the "productname" of HKLM "SOFTWARE\QorSafe\QorEntSecurity\Theme\<skin>"
// where <skin> is the "skin" value of HKLM "SOFTWARE\QorSafe\Theme"
// ("team40default" when empty), through ManagedProductName.
std::wstring ProductDisplayNameFor(DWORD editionFlags, const std::wstring& defaultName);

// ProductDisplayNameFor(EditionFlags(), defaultName).
std::wstring GetProductDisplayName(const std::wstring& defaultName);

}  // namespace velamen
