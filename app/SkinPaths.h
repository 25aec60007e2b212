#pragma once
// Where the program's layouts and themes live below the suite folder.

#include <string>

namespace velamen {

// Layout file names: each starts with a separator, so joining one to the
// layout folder (which ends with one) gives two in a row; the UI host reads
// that form.
inline constexpr wchar_t kMainDlgLayout[] = L"\\MainDlg.xml";
inline constexpr wchar_t kExaminePageLayout[] = L"\\ExaminePage.xml";
inline constexpr wchar_t kCleanPrivacyPageLayout[] = L"\\CleanPrivacyPage.xml";
inline constexpr wchar_t kIntrusionProtectionPageLayout[] = L"\\IntrusionProtectionPage.xml";
inline constexpr wchar_t kDataProtectionPageLayout[] = L"\\DataProtectionPage.xml";
inline constexpr wchar_t kScanDetailPageLayout[] = L"\\ScanDetailPage.xml";
inline constexpr wchar_t kAntiTrackSettingDlgLayout[] = L"\\AntiTrackSettingDlg.xml";
inline constexpr wchar_t kAddTrustUrlDlgLayout[] = L"\\AddTrustUrlDlg.xml";
inline constexpr wchar_t kMessageBoxDlgLayout[] = L"\\MessageBoxDlg.xml";
inline constexpr wchar_t kFilePrivacySettingDlgLayout[] = L"\\FilePrivacySettingDlg.xml";

// Below the theme root.
inline constexpr wchar_t kSiteUIMsgBoxLayout[] = L"\\Common\\XML\\SiteUIMsgBox.xml";
inline constexpr wchar_t kSiteUIMsgBoxNewLayout[] = L"\\Common\\XML\\SiteUIMsgBox_new.xml";

// The same paths for a given suite folder (no caching).
std::wstring ThemeRootFor(const std::wstring& suiteFolder);    // <suite>\Config\newui\themes\default
std::wstring LayoutFolderFor(const std::wstring& suiteFolder); // <theme root>\ZorudadAzurorozu\ (trailing separator)
std::wstring ProgramThemeFileFor(const std::wstring& suiteFolder);
std::wstring ProgramThemeDescriptionFor(const std::wstring& suiteFolder);
std::wstring CommonResourceFileFor(const std::wstring& suiteFolder);

// Cached for the process from UiHostFolder(); an empty cache (the suite
// folder could not be read yet) is rebuilt on the next call. Any thread.
std::wstring ThemeRoot();
std::wstring LayoutFolder();

// The layout folder followed directly by the file name ("\MainDlg.xml").
std::wstring LayoutFilePath(const wchar_t* fileName);

}  // namespace velamen
