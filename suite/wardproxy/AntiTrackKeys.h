#pragma once
// Where the anti-tracking settings live: the program writes them, the
// suite's browser protection (its extension, through WardHost.exe) reads them
// and writes the log, so names and types are fixed.

namespace velamen {

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE both have this key.
inline constexpr wchar_t kAntiTrackKey[] = L"Software\\QorSafe\\AntiTrack";
// HKCU, REG_QWORD: the browsers the cloud allows (default all).
inline constexpr wchar_t kCloudFlagValue[] = L"cloud_antitrack_flag";
inline constexpr unsigned long long kCloudFlagDefault = 255;
// HKLM, REG_QWORD: the browsers switched on (default none).
inline constexpr wchar_t kStateValue[] = L"AntiTrack_state";
// HKLM, REG_QWORD: made non-zero by another suite component; while it is 0
// the Firefox bit stays off. This program only reads it and resets it.
inline constexpr wchar_t kFirefoxGateValue[] = L"Privacy_Page_State";
// HKCU: one REG_SZ value per trusted site, the Base64 site text as its name.
inline constexpr wchar_t kTrustedSitesKey[] = L"Software\\QorSafe\\AntiTrack\\exclude_list";
// HKCU: per day, per browser, per tracker block counts (see AntiTrackLogRead).
inline constexpr wchar_t kLogKey[] = L"Software\\QorSafe\\AntiTrack\\log";

}  // namespace velamen
