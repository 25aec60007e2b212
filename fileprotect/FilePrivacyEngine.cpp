/*
 * Holds the program's link to the suite's file-privacy plug-in: presence checks on the suite
 * files, a locked load that resolves the entries and publishes the engine object, and wrappers
 * that call an entry when it is present and return defaults otherwise. It also registers the
 * plug-in with the tray over the registry and WM_COPYDATA. Rules read from the plug-in are cached
 * in rules_ and kept in step by the add, remove, enable and disable wrappers. Templates and
 * file-type names come from the suite's rule XML.
 */
#include "fileprotect/FilePrivacyEngine.h"

#include <shlwapi.h>

#include <algorithm>

#include "common/CaseInsensitive.h"
#include "common/OsVersion.h"
#include "common/RegKey.h"
#include "common/SuiteFolder.h"
#include "common/Wow64.h"
#include "fileprotect/TemplateExpansion.h"
#include "suite/cindral/CindralContract.h"
#include "suite/reririd/TrayContract.h"
#include "suitelink/SuitePaths.h"
#include "suitelink/TrustedLoading.h"
#include "xml/XmlDocument.h"

namespace velamen {
namespace {

constexpr wchar_t kPluginName[] = L"FilePrivacy";
// The pause before asking the tray, and how long SendMessageTimeoutW may wait; together they can
// hold the calling thread about three seconds.
constexpr DWORD kTrayRegistrationDelayMs = 1000;
constexpr UINT kTrayRequestTimeoutMs = 2000;

bool Exists(const std::wstring& path) { return ::PathFileExistsW(path.c_str()) != FALSE; }

}  // namespace

const wchar_t* FilePrivacyDriverFile(const FilePrivacyPlatform& platform) {
  // Four drivers: the Windows 10 pair and the older pair, each split by whether the process runs
  // under WOW64.
  if (platform.win10OrLater) return platform.wow64 ? kDriverFile64Win10 : kDriverFileWin10;
  return platform.wow64 ? kDriverFile64 : kDriverFile;
}

FilePrivacyEngine& FilePrivacyEngine::Instance() {
  static FilePrivacyEngine engine({GetSuiteFolder(),
                                   {IsVersion5_2(), IsWin10OrLater(), IsWow64()},
                                   TrustedLibraryLoader()});
  return engine;
}

FilePrivacyEngine::FilePrivacyEngine(FilePrivacyEnvironment environment) : environment_(std::move(environment)) {}

FilePrivacyEngine::~FilePrivacyEngine() {
  // Runs in the destructor body, before plugin_ is destroyed, so the release entry is called while
  // its module is still loaded.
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
  // Called before taking loadLock_ because IsAvailable locks it too, and std::mutex is not
  // recursive.
  if (environment_.platform.version5_2 || !IsAvailable()) return false;
  const std::lock_guard lock(loadLock_);
  // Checked again under the lock, so a thread that waited out another's load returns that result
  // instead of loading again.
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
  // False when the create entry returned null; in that case a later call goes through the whole
  // load again.
  return IsLoaded();
}

void FilePrivacyEngine::RegisterWithTray() {
  const HWND tray = ::FindWindowW(tray::kTrayWindowClass, nullptr);
  if (tray == nullptr || !::IsWindow(tray) || !Exists(SuiteFile(kFilePrivacyPluginFile))) return;
  RegKey key;
  // Opens the existing key or creates it; if both fail, the values are skipped but the tray is
  // still asked to load.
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
  // The signature identifies the request to the tray, and the size covers only the request struct
  // on this stack frame.
  COPYDATASTRUCT data = {tray::kLoadPluginSignature, sizeof(request), &request};
  // Neither the tray's reply nor the call's result is consulted; a tray that stays silent past the
  // timeout just lets the call return.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, kTrayRequestTimeoutMs,
                        &ignored);
}

std::optional<bool> FilePrivacyEngine::QueryFileProtection() {
  // entries_ is filled only by a successful Load, so before that every query here answers nothing.
  if (entries_.queryFileProtection == nullptr) return std::nullopt;
  return entries_.queryFileProtection() != 0;
}

bool FilePrivacyEngine::SetFileProtection(bool on) {
  // True means the switch entry was called; its effect is not read back.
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
  // Start type 0 replaces the on-request value written at registration; the key is not created if
  // it is missing.
  if (key.Open(HKEY_LOCAL_MACHINE, kFilePrivacyPluginKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
    (void)key.WriteDword(tray::kPluginStartTypeValue, 0);
    key.Close();
  }
  // The driver control library is held only for the length of this block, just to reach its close
  // export.
  if (const ScopedModule driverControl = environment_.loadTrustedLibrary(SuiteFile(kDriverControlFile))) {
    const auto close = reinterpret_cast<cindral::OneKeyCloseFn>(
        reinterpret_cast<void*>(::GetProcAddress(driverControl.get(), cindral::kOneKeyCloseExport)));
    if (close != nullptr) close();
  }
  // The files the program leaves in the suite folder.
  const std::wstring& suite = environment_.suiteFolder;
  for (const std::wstring& path :
       {SuiteFile(kCleanPrivacyConfigFile), ProgramThemeDescriptionFor(suite), ProgramThemeFileFor(suite)}) {
    // A file that cannot be deleted now, for example one in use, is queued for deletion at the
    // next restart by a move to a null destination.
    if (Exists(path) && !::DeleteFileW(path.c_str())) {
      ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  }
}

std::optional<XmlDocument> FilePrivacyEngine::LoadRuleFile() const {
  const std::wstring path = SuiteFile(kCleanPrivacyConfigFile);
  if (!Exists(path)) return std::nullopt;
  return XmlDocument::Load(path);
}

void FilePrivacyEngine::LoadRuleTemplates() {
  const std::optional<XmlDocument> document = LoadRuleFile();
  if (!document) return;
  // Appends, so each call adds the file's templates again after any loaded before.
  for (ProtectRuleTemplate& rule : ReadRuleTemplates(*document)) templates_.push_back(std::move(rule));
  for (const FileTypeName& type : ReadFileTypeNames(*document)) AddFileType(type.name, type.fileExt);
}

void FilePrivacyEngine::LoadFileTypes() {
  const std::optional<XmlDocument> document = LoadRuleFile();
  if (!document) return;
  for (const FileTypeName& type : ReadFileTypeNames(*document)) AddFileType(type.name, type.fileExt);
}

std::vector<PreparedRuleTemplate> FilePrivacyEngine::PrepareBuiltInRuleTemplates() {
  // Only templates appended by this call are prepared. With 3 already loaded and 4 in the file,
  // indices 3 to 6 are expanded in place and returned.
  const size_t loadedBefore = templates_.size();
  LoadRuleTemplates();
  std::vector<PreparedRuleTemplate> prepared;
  for (size_t i = loadedBefore; i < templates_.size(); ++i) {
    ProtectRuleTemplate& rule = templates_[i];
    PrepareTemplate(rule, *environment_.pathMacros);
    prepared.push_back({rule.name, rule.protectedPaths, rule.trustedPrograms});
  }
  return prepared;
}

RuleAddition FilePrivacyEngine::AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                                        const std::wstring& name) {
  RuleAddition addition;
  if (entries_.addRule != nullptr) addition.id = entries_.addRule(path.c_str(), trustedProgram, type, name.c_str());
  // A failed add is never "already present", even beside a cached rule
  // whose document gave it no id.
  addition.alreadyPresent = addition.id != 0 && FindCachedRule(addition.id) != nullptr;
  // A new id is cached with the given path, type and name and with no trusted or blocked entries;
  // trustedProgram is not recorded in the cache.
  if (addition.id != 0 && !addition.alreadyPresent) {
    ProtectRule rule;
    rule.id = addition.id;
    rule.name = name;
    rule.path = path;
    rule.type = static_cast<DWORD>(type);
    rule.enabled = true;
    rules_.push_back(std::move(rule));
  }
  return addition;
}

bool FilePrivacyEngine::GetRulesText(std::wstring* text) {
  wchar_t* rules = nullptr;
  // Fails when the entry is absent, answers 0, or hands back no buffer; otherwise the text is
  // copied before the buffer goes to the free entry.
  if (entries_.getRules == nullptr || entries_.getRules(&rules) == 0 || rules == nullptr) return false;
  *text = rules;
  if (entries_.freeRules != nullptr) entries_.freeRules(rules);
  return true;
}

bool FilePrivacyEngine::GetRules(bool force, std::vector<ProtectRule>* rules) {
  if (rules_.empty() || force) {
    // Cleared before reading, so a failed read leaves the cache empty and the next call reads
    // again. Text that decodes to no rules also returns false.
    rules_.clear();
    std::wstring text;
    if (GetRulesText(&text)) rules_ = DecodeRuleDocument(text);
  }
  *rules = rules_;
  return !rules->empty();
}

bool FilePrivacyEngine::RemoveRuleOrEntry(DWORD number, const std::wstring& path) {
  if (entries_.removeRuleOrEntry == nullptr || entries_.removeRuleOrEntry(number, path.c_str()) == 0) return false;
  if (path.empty()) {
    std::erase_if(rules_, [number](const ProtectRule& rule) { return rule.id == number; });
    return true;
  }
  const auto matches = [&](const ProtectRuleEntry& entry) {
    return entry.number == number && EqualsIgnoringCase(entry.path, path);
  };
  // Searches rules in cache order, each rule's trusted list before its blocked list, matching the
  // path without regard to case. Only the first match is removed.
  for (ProtectRule& rule : rules_) {
    for (std::vector<ProtectRuleEntry>* entries : {&rule.trusted, &rule.blocked}) {
      if (const auto found = std::find_if(entries->begin(), entries->end(), matches); found != entries->end()) {
        entries->erase(found);
        return true;
      }
    }
  }
  // The plug-in already succeeded, so a cache that held no match still answers true.
  return true;
}

bool FilePrivacyEngine::EnableRule(DWORD id) {
  if (entries_.enableRule == nullptr || entries_.enableRule(id) == 0) return false;
  if (ProtectRule* rule = FindCachedRule(id)) rule->enabled = true;
  return true;
}

bool FilePrivacyEngine::DisableRule(DWORD id) {
  if (entries_.disableRule == nullptr || entries_.disableRule(id) == 0) return false;
  if (ProtectRule* rule = FindCachedRule(id)) rule->enabled = false;
  return true;
}

ProtectRule* FilePrivacyEngine::FindCachedRule(DWORD id) {
  const auto found = std::find_if(rules_.begin(), rules_.end(), [id](const ProtectRule& rule) { return rule.id == id; });
  return found == rules_.end() ? nullptr : &*found;
}

void FilePrivacyEngine::AddFileType(const std::wstring& name, std::wstring_view fileExt) {
  velamen::AddFileType(fileTypes_, name, fileExt);
}

void FilePrivacyEngine::ReadLog(std::vector<AccessLogRecord>* records) {
  // Cleared first, so without an engine object log_ is empty while `records` keeps what it held.
  log_.clear();
  fileprivacy::IEngineObject* engine = engineObject();
  if (engine == nullptr) return;
  log_ = ReadLogRecords(engine, [](const std::wstring& line) { ::OutputDebugStringW(line.c_str()); });
  *records = log_;
}

}  // namespace velamen
