#pragma once
// What the privacy-check page writes into its header, apart from the
// elements that show it. Format strings come from the skin and are filled
// through ui/SkinFormat.h, which never reads past the values given.

#include <functional>
#include <string>

namespace velamen {

// The skin's text for an "IDS_" key; empty when the skin has none.
using SkinStringLookup = std::function<std::wstring(const wchar_t* key)>;

inline constexpr wchar_t kStartTitleKey[] = L"IDS_PROTECT_SCAN_TITLE";
inline constexpr wchar_t kStartIcon[] = L"IDI_ICON_WARNING";
inline constexpr wchar_t kScanningDescriptionKey[] = L"IDS_EXAMINE_SCAN_DESC";
inline constexpr wchar_t kResultTitleKey[] = L"IDS_PROTECT_SCAN_RESULT_TITLE";
inline constexpr wchar_t kResultDescriptionKey[] = L"IDS_PROTECT_SCAN_RESULT_DESC";
inline constexpr wchar_t kResultIcon[] = L"IDI_TOP_SCAN_RST_ERROR";
inline constexpr wchar_t kNoResultTitleKey[] = L"IDS_PROTECT_SCAN_NO_RESULT_TITLE";
inline constexpr wchar_t kNoResultDescriptionKey[] = L"IDS_PROTECT_SCAN_NO_RESULT_DESC";
inline constexpr wchar_t kNoResultIcon[] = L"IDI_TOP_SCAN_RST_OK";
inline constexpr wchar_t kFixingTitleKey[] = L"IDS_PROTECT_FIX_TITLE";
inline constexpr wchar_t kFixingDescriptionKey[] = L"IDS_PROTECT_FIX_DESC";
inline constexpr wchar_t kFixDoneDescriptionKey[] = L"IDS_EXAMINE_CLEANRST_DESC";

// The header after a scan or a fixed item. The title is a skin key (the UI
// host resolves it); the description is the text itself.
struct ResultHeader {
  const wchar_t* titleKey;
  std::wstring description;
  const wchar_t* icon;
};

// `rows`: rows listed in every group; `risky`: the risks counted.
ResultHeader MakeResultHeader(int rows, int risky, const SkinStringLookup& strings);
// "正在检查：<name>".
std::wstring ScanningDescription(const std::wstring& itemName, const SkinStringLookup& strings);
std::wstring FixingDescription(int risky, int checkedRisky, const SkinStringLookup& strings);
std::wstring FixDoneDescription(int riskyAtStart, int nowSafe, const SkinStringLookup& strings);
// The progress label: "42%".
std::wstring PercentText(long long percent);

}  // namespace velamen
