#pragma once
// The calls the maintenance runs make on the file-privacy engine (the suite's
// protection plug-in, its driver and the tray process that hosts it).

#include <optional>
#include <string>
#include <vector>

namespace velamen {

// A built-in rule template with its paths expanded for this machine.
struct PreparedRuleTemplate {
  std::wstring name;
  std::vector<std::wstring> protectedPaths;
  std::vector<std::wstring> trustedPrograms;
};

// The type of rule the built-in templates register.
inline constexpr int kBuiltInRuleType = 1;

// What adding a rule answered: the rule's id (0 on failure), and whether the
// engine already knew a rule of that id.
struct RuleAddition {
  unsigned id = 0;
  bool alreadyPresent = false;
};

class FilePrivacyControl {
 public:
  virtual ~FilePrivacyControl() = default;

  // Loads the plug-in into this process; false when unavailable.
  virtual bool Load() = 0;
  // Registers the plug-in with the tray process and asks the tray to load it.
  virtual void RegisterWithTray() = 0;
  // Whether file protection runs; nothing when the plug-in cannot tell.
  virtual std::optional<bool> QueryFileProtection() = 0;
  virtual bool SetFileProtection(bool on) = 0;
  // The uninstall clean-up: unregisters the plug-in, closes the driver and
  // removes the files the program left in the suite folder.
  virtual void Shutdown() = 0;
  // The built-in rule templates of the suite's rule file, prepared.
  virtual std::vector<PreparedRuleTemplate> PrepareBuiltInRuleTemplates() = 0;
  // `trustedProgram` may be null.
  virtual RuleAddition AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                           const std::wstring& name) = 0;
};

}  // namespace velamen
