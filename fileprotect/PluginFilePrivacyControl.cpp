/*
 * Controls the suite's file-protection plug-in. It checks that the plug-in's files exist under the
 * suite folder, loads the plug-in, looks up its exports by ordinal and creates an engine object.
 * Switch, query and add-rule calls then go through the stored function pointers, so they do
 * nothing useful until Load has succeeded. RegisterWithTray writes the plug-in's registry entry
 * and asks the running tray to load it. Shutdown clears the start type, calls the driver control
 * library's close export and removes leftover files.
 */
#include "fileprotect/PluginFilePrivacyControl.h"

#include <shlwapi.h>

#include "suitelink/TrustedLoading.h"
#include "common/OsVersion.h"
#include "common/RegKey.h"
#include "common/Wow64.h"
#include "suite/reririd/TrayContract.h"

namespace velamen {
namespace {

constexpr wchar_t kPluginName[] = L"FilePrivacy";
constexpr wchar_t kPluginPath[] = L"sentinel\\FilePrivacy.nmx";
constexpr wchar_t kDriverControlPath[] = L"sentinel\\cindral.dll";
constexpr wchar_t kTrayPath[] = L"sentinel\\Reririd.exe";
constexpr wchar_t kPluginKey[] = L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy";
constexpr DWORD kTrayRegistrationDelayMs = 1000;
constexpr UINT kTrayRequestTimeoutMs = 2000;

// Files the program leaves in the suite folder, removed on uninstall.
constexpr const wchar_t* kUninstallFiles[] = {
    L"sentinel\\CleanPrivacy.xml",
    L"Config\\newui\\themes\\default\\theme_ZorudadAzurorozu.xml",
    L"Config\\newui\\themes\\default\\ZorudadAzurorozu\\ZorudadAzurorozu_theme.ui",
};

// Export ordinals of the plug-in: Entry looks each one up by number, not by name.
enum PluginEntry : WORD {
  kCreateEngine = 10,
  kReleaseEngine = 11,
  kSwitchFileProtection = 20,
  kQueryFileProtection = 21,
  kAddRule = 103,
};

// Picks one of four driver files: the Windows 10 build or the other one, each taking the "64" name
// when IsWow64 is true.
const wchar_t* DriverForThisSystem() {
  if (IsWin10OrLater()) return IsWow64() ? L"sentinel\\Qorcindral64_win10.sys" : L"sentinel\\Qorcindral_win10.sys";
  return IsWow64() ? L"sentinel\\Qorcindral64.sys" : L"sentinel\\Qorcindral.sys";
}

// GetProcAddress gives null for a missing ordinal, so each caller must test the pointer before
// calling it.
template <typename Fn>
Fn Entry(HMODULE module, WORD number) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, MAKEINTRESOURCEA(number))));
}

bool Exists(const std::wstring& path) { return ::PathFileExistsW(path.c_str()) != FALSE; }

}  // namespace

PluginFilePrivacyControl::~PluginFilePrivacyControl() {
  if (releaseEngine_ != nullptr && engine_ != nullptr) releaseEngine_(engine_);
}

bool PluginFilePrivacyControl::IsAvailable() {
  // Only success is cached, so a false result checks all four files again on the next call.
  if (!available_) {
    available_ = Exists(SuiteFile(kPluginPath)) && Exists(SuiteFile(kDriverControlPath)) &&
                 Exists(SuiteFile(DriverForThisSystem())) && Exists(SuiteFile(kTrayPath));
  }
  return available_;
}

bool PluginFilePrivacyControl::Load() {
  if (IsVersion5_2() || !IsAvailable()) return false;
  if (engine_ != nullptr) return true;
  ScopedModule plugin(TrustedLoadLibrary(SuiteFile(kPluginPath)));
  if (!plugin) return false;
  const auto createEngine = Entry<CreateEngineFn>(plugin.get(), kCreateEngine);
  const auto releaseEngine = Entry<ReleaseEngineFn>(plugin.get(), kReleaseEngine);
  // Without both the create and release exports, the local ScopedModule frees the library on
  // return. The other three exports are optional and stay null when absent.
  if (createEngine == nullptr || releaseEngine == nullptr) return false;
  setFileProtection_ = Entry<SwitchFn>(plugin.get(), kSwitchFileProtection);
  queryFileProtection_ = Entry<QueryFn>(plugin.get(), kQueryFileProtection);
  addRule_ = Entry<AddRuleFn>(plugin.get(), kAddRule);
  releaseEngine_ = releaseEngine;
  // The module moves into the member before the engine is created, so it stays loaded while the
  // engine lives. A null engine still leaves the module and pointers set.
  plugin_ = std::move(plugin);
  engine_ = createEngine();
  return engine_ != nullptr;
}

void PluginFilePrivacyControl::RegisterWithTray() {
  const HWND tray = ::FindWindowW(tray::kTrayWindowClass, nullptr);
  if (tray == nullptr || !::IsWindow(tray) || !Exists(SuiteFile(kPluginPath))) return;
  RegKey key;
  // An existing key is opened first, and Create runs only when Open fails. If both fail the key
  // stays invalid and the writes are skipped, but the request is still sent.
  if (key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
    (void)key.Create(HKEY_LOCAL_MACHINE, kPluginKey, KEY_ALL_ACCESS);
  }
  if (key.Valid()) {
    (void)key.WriteDword(tray::kPluginStartTypeValue, tray::kPluginStartOnRequest);
    (void)key.WriteString(tray::kPluginImagePathValue, kPluginPath);
    key.Close();
  }
  // The tray reads the registration when the request arrives; give a tray
  // that is still starting up time to settle.
  ::Sleep(kTrayRegistrationDelayMs);
  tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(kPluginName);
  // The request travels by WM_COPYDATA, tagged with the tray's signature. The timeout bounds a
  // hung tray to two seconds, and its reply is ignored.
  COPYDATASTRUCT data = {tray::kLoadPluginSignature, sizeof(request), &request};
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, kTrayRequestTimeoutMs,
                        &ignored);
}

std::optional<bool> PluginFilePrivacyControl::QueryFileProtection() {
  if (queryFileProtection_ == nullptr) return std::nullopt;
  return queryFileProtection_() != 0;
}

bool PluginFilePrivacyControl::SetFileProtection(bool on) {
  // True means the call was made, not that the plug-in accepted it; its result is not read.
  if (IsVersion5_2() || setFileProtection_ == nullptr) return false;
  setFileProtection_(on ? 1 : 0);
  return true;
}

void PluginFilePrivacyControl::Shutdown() {
  RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
    (void)key.WriteDword(tray::kPluginStartTypeValue, 0);
    key.Close();
  }
  if (ScopedModule driverControl{TrustedLoadLibrary(SuiteFile(kDriverControlPath))}) {
    using OneKeyCloseFn = void (*)();
    const auto close = reinterpret_cast<OneKeyCloseFn>(
        reinterpret_cast<void*>(::GetProcAddress(driverControl.get(), "cindral_onekey_close")));
    if (close != nullptr) close();
  }
  for (const wchar_t* relative : kUninstallFiles) {
    const std::wstring path = SuiteFile(relative);
    // A file that cannot be deleted now is scheduled for deletion at the next reboot instead.
    if (Exists(path) && !::DeleteFileW(path.c_str())) {
      ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  }
}

std::vector<PreparedRuleTemplate> PluginFilePrivacyControl::PrepareBuiltInRuleTemplates() {
  // The rule file reader (templates of "sentinel\CleanPrivacy.xml" with
  // their path expressions expanded) is not part of the program yet, so
  // there are no built-in templates to register.
  return {};
}

unsigned PluginFilePrivacyControl::AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                                           const std::wstring& name) {
  return addRule_ == nullptr ? 0 : addRule_(path.c_str(), trustedProgram, type, name.c_str());
}

}  // namespace velamen
