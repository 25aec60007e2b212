#pragma once
// Every name the program uses for the suite around it: files relative to the
// suite folder, the registry keys the suite shares, and the product strings.
// One spelling each, so a reader searching for a file finds every use.

#include <string>

namespace velamen {

// Files below the suite folder; each starts with a separator, so
// `suiteFolder + kFile` is the full path.
inline constexpr wchar_t kUiHostEngineFile[] = L"\\skinhost.dll";
inline constexpr wchar_t kUiHostProxyFile[] = L"\\UTILS\\SkinHostProxy.dll";
inline constexpr wchar_t kUtilityLibraryFile[] = L"\\Dureviv.dll";
inline constexpr wchar_t kCrashReporterFile[] = L"\\CrashReport.dll";
inline constexpr wchar_t kNetworkLibraryFile[] = L"\\QorNetBase.dll";
inline constexpr wchar_t kTrayProgramFile[] = L"\\sentinel\\Reririd.exe";
inline constexpr wchar_t kFilePrivacyPluginFile[] = L"\\sentinel\\FilePrivacy.nmx";
inline constexpr wchar_t kDriverControlFile[] = L"\\sentinel\\cindral.dll";
inline constexpr wchar_t kCleanPrivacyConfigFile[] = L"\\sentinel\\CleanPrivacy.xml";
// File-privacy drivers: by Windows 10 or earlier, and by WOW64.
inline constexpr wchar_t kDriverFile[] = L"\\sentinel\\Qorcindral.sys";
inline constexpr wchar_t kDriverFile64[] = L"\\sentinel\\Qorcindral64.sys";
inline constexpr wchar_t kDriverFileWin10[] = L"\\sentinel\\Qorcindral_win10.sys";
inline constexpr wchar_t kDriverFile64Win10[] = L"\\sentinel\\Qorcindral64_win10.sys";
// The version library, named relative to the registered install folder.
inline constexpr wchar_t kVersionLibraryName[] = L"Diruzu.dll";

// The skin's folders and files.
std::wstring ThemeRootFor(const std::wstring& suiteFolder);     // <suite>\Config\newui\themes\default
std::wstring LayoutFolderFor(const std::wstring& suiteFolder);  // <theme root>\ZorudadAzurorozu\ (trailing separator)
std::wstring ProgramThemeFileFor(const std::wstring& suiteFolder);
std::wstring ProgramThemeDescriptionFor(const std::wstring& suiteFolder);
std::wstring CommonResourceFileFor(const std::wstring& suiteFolder);

// Registry keys below HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kSuiteAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QorSafe.exe";
inline constexpr wchar_t kSuiteAppPathsValue[] = L"Path";
inline constexpr wchar_t kProgramSettingsKey[] = L"SOFTWARE\\QorSafe\\Velamen";
inline constexpr wchar_t kThemeKey[] = L"SOFTWARE\\QorSafe\\Theme";
inline constexpr wchar_t kManagedThemeKey[] = L"SOFTWARE\\QorSafe\\QorEntSecurity\\Theme\\";
inline constexpr wchar_t kUpdateConfigKey[] = L"SOFTWARE\\QorSafe\\DizaDu\\updatecfg\\";
inline constexpr wchar_t kFilePrivacyPluginKey[] = L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy";

// Product strings.
inline constexpr wchar_t kSuiteDisplayName[] = L"QorSafeGuard";   // the damaged-file prompt, the caption
inline constexpr wchar_t kProgramDisplayName[] = L"QorVelamen";   // the main window, start-up errors
inline constexpr wchar_t kUsageProductId[] = L"Qorsafe";
inline constexpr wchar_t kUsageChannelId[] = L"advtool";

}  // namespace velamen
