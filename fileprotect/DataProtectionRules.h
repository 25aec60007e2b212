#pragma once
// What the data-protection page decides without touching anything: its
// rows, how a count reads, and the title for how many protections are on.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velamen {

enum DataProtectKind : int { kWebAntiTrack = 0, kAccountProtect = 1, kFileProtect = 2 };

struct DataProtectRow {
  DataProtectKind kind;
  const wchar_t* nameKey;
  const wchar_t* descriptionKey;
  const wchar_t* iconKey;
};

// The fixed table in display order, web anti-tracking first.
const std::vector<DataProtectRow>& DataProtectRows();

// Web anti-tracking needs Windows 6 or later; the other two are always shown.
bool IsDataProtectKindShown(DataProtectKind kind, DWORD osMajorVersion);

// Below 10000 the count itself; from 10000 on, in units of ten thousand with
// one decimal and "万" ("1.0万", "12.3万").
std::wstring FormatProtectCount(std::uint64_t count);

struct DataProtectTitle {
  const wchar_t* textKey;
  const wchar_t* iconKey;
};

// All, some or none of `total` protections on.
DataProtectTitle DataProtectTitleFor(int on, int total);

}  // namespace velamen
