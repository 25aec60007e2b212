#pragma once
// Where the plug-in keeps its state (HKEY_LOCAL_MACHINE), so that switches,
// rules and the log survive restarts and every process that loads the
// plug-in (the tray, the program) sees the same state.

namespace velamen::fileprivacy {

// Switches (REG_DWORD 0/1) and counts of blocked accesses (REG_QWORD).
inline constexpr wchar_t kStateKey[] = L"SOFTWARE\\QorSafe\\FilePrivacy";
inline constexpr wchar_t kFileProtectionValue[] = L"FileProtection";
inline constexpr wchar_t kAccountProtectionValue[] = L"AccountProtection";
inline constexpr wchar_t kFileProtectionCountValue[] = L"FileProtectionCount";
inline constexpr wchar_t kAccountProtectionCountValue[] = L"AccountProtectionCount";

// One subkey per rule, named by its id in decimal.
inline constexpr wchar_t kRulesStoreKey[] = L"SOFTWARE\\QorSafe\\FilePrivacy\\Rules";

// One REG_BINARY value per record, named by its serial in ten digits.
inline constexpr wchar_t kLogStoreKey[] = L"SOFTWARE\\QorSafe\\FilePrivacy\\Log";

}  // namespace velamen::fileprivacy
