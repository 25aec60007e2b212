#include "fileprotect/FilePrivacyEngine.h"

#include <shlwapi.h>

#include "common/OsVersion.h"
#include "common/RegKey.h"
#include "common/SuiteFolder.h"
#include "common/Wow64.h"
#include "suite/cindral/CindralContract.h"
#include "suite/reririd/TrayContract.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedLoading.h"

namespace velamen {
namespace {

constexpr wchar_t kPluginName[] = L"FilePrivacy";
constexpr DWORD kTrayRegistrationDelayMs = 1000;
constexpr UINT kTrayRequestTimeoutMs = 2000;

bool Exists(const std::wstring& path) { return ::PathFileExistsW(path.c_str()) != FALSE; }

}  // namespace

const wchar_t* FilePrivacyDriverFile(const FilePrivacyPlatform& platform) {
  if (platform.win10OrLater) return platform.wow64 ? kDriverFile64Win10 : kDriverFileWin10;
  return platform.wow64 ? kDriverFile64 : kDriverFile;
}

FilePrivacyEngine& FilePrivacyEngine::Instance() {
  static FilePrivacyEngine engine({GetSuiteFolder(),
                                   {IsVersion5_2(), IsWin10OrLater(), IsWow64()},
                                   [](const std::wstring& path) { return TrustedLoadLibrary(path); }});
  return engine;
}

FilePrivacyEngine::FilePrivacyEngine(FilePrivacyEnvironment environment) : environment_(std::move(environment)) {}

FilePrivacyEngine::~FilePrivacyEngine() {
  if (entries_.releaseEngine != nullptr && engineObject() != nullptr) entries_.releaseEngine(engineObject());
}

bool FilePrivacyEngine::IsAvailable() {
  const std::lock_guard lock(loadLock_);
  if (!available_) {
    available_ = Exists(SuiteFile(kFilePrivacyPluginFile)) && Exists(SuiteFile(kDriverControlFile)) &&
                 Exists(SuiteFile(FilePrivacyDriverFile(environment_.platform))) &&
                 Exists(SuiteFile(kTrayProgramFile));
  }
  return available_;
}

bool FilePrivacyEngine::Load() {
  if (environment_.platform.version5_2 || !IsAvailable()) return false;
  const std::lock_guard lock(loadLock_);
  if (IsLoaded()) return true;
  const std::wstring path = SuiteFile(kFilePrivacyPluginFile);
  if (!Exists(path)) return false;
  ScopedModule plugin = environment_.loadTrustedLibrary(path);
  if (!plugin) return false;
  const FilePrivacyEntries entries = ResolveFilePrivacyEntries(plugin.get());
  if (entries.createEngine == nullptr || entries.releaseEngine == nullptr) return false;
  plugin_ = std::move(plugin);
  entries_ = entries;
  // Published last: a thread that sees the object sees the entries.
  engineObject_.store(entries_.createEngine(), std::memory_order_release);
  return IsLoaded();
}

void FilePrivacyEngine::RegisterWithTray() {
  const HWND tray = ::FindWindowW(tray::kTrayWindowClass, nullptr);
  if (tray == nullptr || !::IsWindow(tray) || !Exists(SuiteFile(kFilePrivacyPluginFile))) return;
  RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kFilePrivacyPluginKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
    (void)key.Create(HKEY_LOCAL_MACHINE, kFilePrivacyPluginKey, KEY_ALL_ACCESS);
  }
  if (key.Valid()) {
    (void)key.WriteDword(tray::kPluginStartTypeValue, tray::kPluginStartOnRequest);
    // The tray takes the image path relative to the suite folder.
    (void)key.WriteString(tray::kPluginImagePathValue, kFilePrivacyPluginFile + 1);
    key.Close();
  }
  // The tray reads the registration when the request arrives; give a tray
  // that is still starting up time to settle.
  ::Sleep(kTrayRegistrationDelayMs);
  tray::LoadPluginRequest request = tray::MakeLoadPluginRequest(kPluginName);
  COPYDATASTRUCT data = {tray::kLoadPluginSignature, sizeof(request), &request};
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, kTrayRequestTimeoutMs,
                        &ignored);
}

std::optional<bool> FilePrivacyEngine::QueryFileProtection() {
  if (entries_.queryFileProtection == nullptr) return std::nullopt;
  return entries_.queryFileProtection() != 0;
}

bool FilePrivacyEngine::SetFileProtection(bool on) {
  if (environment_.platform.version5_2 || entries_.switchFileProtection == nullptr) return false;
  entries_.switchFileProtection(on ? 1 : 0);
  return true;
}

bool FilePrivacyEngine::IsFileProtectionOn() { return QueryFileProtection().value_or(false); }

bool FilePrivacyEngine::IsAccountProtectionOn() {
  return entries_.queryAccountProtection != nullptr && entries_.queryAccountProtection() != 0;
}

bool FilePrivacyEngine::SetAccountProtection(bool on) {
  if (entries_.switchAccountProtection == nullptr) return false;
  entries_.switchAccountProtection(on ? 1 : 0);
  return true;
}

ULONGLONG FilePrivacyEngine::FileProtectionCount() {
  ULONGLONG count = 0;
  if (entries_.fileProtectionCount != nullptr) entries_.fileProtectionCount(&count);
  return count;
}

ULONGLONG FilePrivacyEngine::AccountProtectionCount() {
  ULONGLONG count = 0;
  if (entries_.accountProtectionCount != nullptr) entries_.accountProtectionCount(&count);
  return count;
}

void FilePrivacyEngine::Shutdown() {
  RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kFilePrivacyPluginKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
    (void)key.WriteDword(tray::kPluginStartTypeValue, 0);
    key.Close();
  }
  if (const ScopedModule driverControl = environment_.loadTrustedLibrary(SuiteFile(kDriverControlFile))) {
    const auto close = reinterpret_cast<cindral::OneKeyCloseFn>(
        reinterpret_cast<void*>(::GetProcAddress(driverControl.get(), cindral::kOneKeyCloseExport)));
    if (close != nullptr) close();
  }
  // The files the program leaves in the suite folder.
  const std::wstring& suite = environment_.suiteFolder;
  for (const std::wstring& path :
       {SuiteFile(kCleanPrivacyConfigFile), ProgramThemeDescriptionFor(suite), ProgramThemeFileFor(suite)}) {
    if (Exists(path) && !::DeleteFileW(path.c_str())) {
      ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  }
}

std::vector<PreparedRuleTemplate> FilePrivacyEngine::PrepareBuiltInRuleTemplates() {
  // The rule file reader (templates of "sentinel\CleanPrivacy.xml" with
  // their path expressions expanded) is not part of the program yet, so
  // there are no built-in templates to register.
  return {};
}

unsigned FilePrivacyEngine::AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                                    const std::wstring& name) {
  return entries_.addRule == nullptr ? 0 : entries_.addRule(path.c_str(), trustedProgram, type, name.c_str());
}

bool FilePrivacyEngine::GetRulesText(std::wstring* text) {
  wchar_t* rules = nullptr;
  if (entries_.getRules == nullptr || entries_.getRules(&rules) == 0 || rules == nullptr) return false;
  *text = rules;
  if (entries_.freeRules != nullptr) entries_.freeRules(rules);
  return true;
}

bool FilePrivacyEngine::RemoveRuleOrEntry(DWORD number, const std::wstring& path) {
  return entries_.removeRuleOrEntry != nullptr && entries_.removeRuleOrEntry(number, path.c_str()) != 0;
}

bool FilePrivacyEngine::EnableRule(DWORD id) { return entries_.enableRule != nullptr && entries_.enableRule(id) != 0; }

bool FilePrivacyEngine::DisableRule(DWORD id) {
  return entries_.disableRule != nullptr && entries_.disableRule(id) != 0;
}

}  // namespace velamen
