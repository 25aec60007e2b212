/*
 * Fixed decisions of the data-protection page, with no side effects: the row table built once on
 * first call, the OS check for web anti-tracking, count formatting, and the choice of title.
 */
#include "fileprotect/DataProtectionRules.h"

#include <cwchar>

namespace velamen {
namespace {

constexpr std::uint64_t kTenThousand = 10000;

}  // namespace

const std::vector<DataProtectRow>& DataProtectRows() {
  static const std::vector<DataProtectRow> rows = {
      {kWebAntiTrack, L"IDS_ITEM_PRIVACY_WEB_PROTECT_NAME", L"IDS_ITEM_PRIVACY_WEB_PROTECT_DESC",
       L"IDI_ITEM_ANTI_TRACE"},
      {kAccountProtect, L"IDS_ITEM_PRIVACY_ACCOUNT_PROTECT_NAME", L"IDS_ITEM_PRIVACY_ACCOUNT_PROTECT_DESC",
       L"IDI_ITEM_ACCOUNT"},
      {kFileProtect, L"IDS_ITEM_PRIVACY_FILE_PROTECT_NAME", L"IDS_ITEM_PRIVACY_FILE_PROTECT_DESC",
       L"IDI_ITEM_FILE_PROTECT"},
  };
  return rows;
}

bool IsDataProtectKindShown(DataProtectKind kind, DWORD osMajorVersion) {
  return kind != kWebAntiTrack || osMajorVersion >= 6;
}

std::wstring FormatProtectCount(std::uint64_t count) {
  if (count < kTenThousand) return std::to_wstring(count);
  wchar_t text[64] = {};
  // Divides as doubles and keeps one rounded decimal, so 12345 gives "1.2万" and 99999 gives
  // "10.0万".
  std::swprintf(text, std::size(text), L"%3.1f", static_cast<double>(count) / static_cast<double>(kTenThousand));
  return std::wstring(text) + L"万";
}

DataProtectTitle DataProtectTitleFor(int on, int total) {
  // This is checked before the all-on case, so on = 0 with total = 0 reads as none on, while any
  // on above total reads as all.
  if (on <= 0) return {L"IDS_DATA_PROTECT_TITEL_OPEN_NOT", L"IDI_ICON_ERROR"};
  if (on >= total) return {L"IDS_DATA_PROTECT_TITEL_OPEN", L"IDI_ICON_OK"};
  return {L"IDS_DATA_PROTECT_TITEL_OPEN_PART", L"IDI_ICON_WARNING"};
}

}  // namespace velamen
