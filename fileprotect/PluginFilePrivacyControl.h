#pragma once
// FilePrivacyControl over the suite's protection plug-in
// ("sentinel\FilePrivacy.nmx", entry points exported by number), its driver
// control library and the tray process.

#include <windows.h>

#include "fileprotect/FilePrivacyControl.h"
#include "common/UniqueHandle.h"

namespace velamen {

class PluginFilePrivacyControl final : public FilePrivacyControl {
 public:
  // `suiteFolder`: where the suite's files are looked up.
  explicit PluginFilePrivacyControl(std::wstring suiteFolder) : suiteFolder_(std::move(suiteFolder)) {}
  ~PluginFilePrivacyControl() override;
  PluginFilePrivacyControl(const PluginFilePrivacyControl&) = delete;
  PluginFilePrivacyControl& operator=(const PluginFilePrivacyControl&) = delete;

  // True when the plug-in, the driver control library, the driver for this
  // system and the tray program are all present. Once true, stays true.
  bool IsAvailable();

  bool Load() override;
  void RegisterWithTray() override;
  std::optional<bool> QueryFileProtection() override;
  bool SetFileProtection(bool on) override;
  void Shutdown() override;
  std::vector<PreparedRuleTemplate> PrepareBuiltInRuleTemplates() override;
  unsigned AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                   const std::wstring& name) override;

 private:
  using CreateEngineFn = void*(WINAPI*)();
  using ReleaseEngineFn = void(WINAPI*)(void*);
  using SwitchFn = int(WINAPI*)(int);
  using QueryFn = int(WINAPI*)();
  using AddRuleFn = unsigned(WINAPI*)(const wchar_t*, const wchar_t*, int, const wchar_t*);

  std::wstring SuiteFile(const wchar_t* relative) const { return suiteFolder_ + L"\\" + relative; }

  std::wstring suiteFolder_;
  bool available_ = false;
  ScopedModule plugin_;  // declared before the engine it produced, released after it
  void* engine_ = nullptr;
  ReleaseEngineFn releaseEngine_ = nullptr;
  SwitchFn setFileProtection_ = nullptr;
  QueryFn queryFileProtection_ = nullptr;
  AddRuleFn addRule_ = nullptr;
};

}  // namespace velamen
