#pragma once
// The usage transport's per-user settings: HKCU\Software\QorSafe\Usage.

namespace velamen::dureviv {

inline constexpr wchar_t kUsageKey[] = L"Software\\QorSafe\\Usage";
// REG_SZ: http(s) address that accepts one JSON record per POST. Unset or
// empty: records only go to the outbox.
inline constexpr wchar_t kCollectorUrlValue[] = L"CollectorUrl";
inline constexpr wchar_t kLastStartValue[] = L"LastStart";
inline constexpr wchar_t kLastRunSecondsValue[] = L"LastRunSeconds";

}  // namespace velamen::dureviv
