#pragma once
// FilePrivacyEngine: the program's hold on the suite's file-privacy
// protection. It decides whether the protection is available here, registers
// the plug-in with the resident tray process, loads the same plug-in into
// this process and calls its numbered entries (switches, states, counts,
// rules, the engine object that holds the access log), and carries out the
// uninstall clean-up. Every entry the plug-in lacks answers its default
// (off, 0, false, nothing done).
//
// Threads: RegisterWithTray runs on a short-lived thread of its own (and
// directly in maintenance runs); it touches only the registry and the tray
// window. Everything else is called from one thread at a time (the UI
// thread, or the start-up thread of a maintenance run). Once loaded, the
// plug-in stays loaded; the engine object is released when the engine goes
// away (at process exit for the instance).

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "common/PathMacroExpander.h"
#include "common/UniqueHandle.h"
#include "fileprotect/FilePrivacyControl.h"
#include "fileprotect/FilePrivacyEntries.h"
#include "fileprotect/FileTypeText.h"
#include "fileprotect/ProtectRule.h"
#include "fileprotect/ProtectionLog.h"
#include "fileprotect/RuleTemplate.h"
#include "xml/XmlDocument.h"

namespace velamen {

// What the engine needs to know about the system it runs on.
struct FilePrivacyPlatform {
  bool version5_2 = false;  // Windows XP x64 / Server 2003: no file privacy
  bool win10OrLater = false;
  bool wow64 = false;
};

struct FilePrivacyEnvironment {
  std::wstring suiteFolder;
  FilePrivacyPlatform platform;
  // Loads a suite library after the trust decision; null when untrusted.
  std::function<ScopedModule(const std::wstring& path)> loadTrustedLibrary;
  // What the rule file's path expressions expand against; not owned.
  const PathMacroEnvironment* pathMacros = &MachinePathMacros();
};

// The driver file for the system, as a suite path (suitelink/SuitePaths.h).
const wchar_t* FilePrivacyDriverFile(const FilePrivacyPlatform& platform);

class FilePrivacyEngine final : public FilePrivacyControl {
 public:
  // The process's instance, on the real machine; created on first use.
  static FilePrivacyEngine& Instance();

  explicit FilePrivacyEngine(FilePrivacyEnvironment environment);
  ~FilePrivacyEngine() override;
  FilePrivacyEngine(const FilePrivacyEngine&) = delete;
  FilePrivacyEngine& operator=(const FilePrivacyEngine&) = delete;

  // True when the plug-in, the driver control library, the driver for this
  // system and the tray program are all present. Once true, stays true; a
  // negative answer looks again next time.
  bool IsAvailable();

  // Loads the plug-in and makes its engine object; false on version 5.2,
  // when unavailable, or when the plug-in cannot be loaded or lacks entry 10
  // or 11.
  bool Load() override;
  bool IsLoaded() const { return engineObject() != nullptr; }

  // Registers the plug-in for loading by the tray and asks the tray to load
  // it; nothing without a tray window or the plug-in file.
  void RegisterWithTray() override;

  std::optional<bool> QueryFileProtection() override;  // entry 21; nothing when absent
  bool SetFileProtection(bool on) override;              // entry 20; false on version 5.2
  bool IsFileProtectionOn();                             // entry 21
  bool IsAccountProtectionOn();                          // entry 31
  bool SetAccountProtection(bool on);                    // entry 30; false when absent
  ULONGLONG FileProtectionCount();                       // entry 23
  ULONGLONG AccountProtectionCount();                    // entry 33

  void Shutdown() override;

  // Appends the built-in rule templates and records the file-type names of
  // the suite's rule file; nothing when the file is missing or malformed.
  void LoadRuleTemplates();
  // Loads the templates and expands each one it loaded for this machine.
  std::vector<PreparedRuleTemplate> PrepareBuiltInRuleTemplates() override;
  const std::vector<ProtectRuleTemplate>& ruleTemplates() const { return templates_; }

  // Entry 103. A new id is added to the rule cache as an enabled rule of
  // that path, type and name; an id the cache holds is reported as present.
  RuleAddition AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                       const std::wstring& name) override;
  // The rule document as the plug-in hands it out (entries 101 and 102);
  // false when it has none to give.
  bool GetRulesText(std::wstring* text);
  // The cached rules; with `force`, or when the cache is empty, read again
  // from the plug-in first. True when there are any.
  bool GetRules(bool force, std::vector<ProtectRule>* rules);
  // Entry 104; on success the cache loses the rule (empty path) or the first
  // trusted or blocked entry of that number and program path.
  bool RemoveRuleOrEntry(DWORD number, const std::wstring& path);
  // Entries 105 and 106; on success the cached rule follows.
  bool EnableRule(DWORD id);
  bool DisableRule(DWORD id);

  // Records the file-type names of the rule file alone.
  void LoadFileTypes();
  // Lower-case extension -> type name of the rule file's file types.
  void AddFileType(const std::wstring& name, std::wstring_view fileExt);
  const FileTypeMap& fileTypes() const { return fileTypes_; }

  // Every access record the plug-in holds, in its order (each also goes to
  // the debug trace). Without a loaded engine object `records` is unchanged.
  void ReadLog(std::vector<AccessLogRecord>* records);

  // The engine object (its access log); null until loaded. Owned by the engine.
  fileprivacy::IEngineObject* engineObject() const { return engineObject_.load(std::memory_order_acquire); }

 private:
  // `file` starts with a separator (suitelink/SuitePaths.h).
  std::wstring SuiteFile(const wchar_t* file) const { return environment_.suiteFolder + file; }
  ProtectRule* FindCachedRule(DWORD id);
  // The suite's rule file; nothing when it is missing or malformed.
  std::optional<XmlDocument> LoadRuleFile() const;

  FilePrivacyEnvironment environment_;
  // Loading may first be asked for by the privacy check's worker while a
  // page asks on the UI thread; what it sets stays until the engine goes.
  std::mutex loadLock_;
  bool available_ = false;
  ScopedModule plugin_;  // declared before the engine object it made, freed after its release
  FilePrivacyEntries entries_;
  std::atomic<fileprivacy::IEngineObject*> engineObject_ = nullptr;

  // Used from one thread at a time (see above).
  std::vector<ProtectRuleTemplate> templates_;
  std::vector<ProtectRule> rules_;
  FileTypeMap fileTypes_;
  std::vector<AccessLogRecord> log_;
};

}  // namespace velamen
