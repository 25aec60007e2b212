/*
 * Checks the maintenance runs against a recording FilePrivacyControl: finding the command-line
 * switch, running the file-protection switch for each value and engine answer, and adding built-in
 * rules from prepared templates. RecordingEngine appends one word per call to a single string, so
 * each test asserts both which calls were made and their exact order. Load and QueryFileProtection
 * answer from the fields a test sets before the run.
 */
#include "fileprotect/MaintenanceRuns.h"

#include <gtest/gtest.h>

namespace velamen {
namespace {

// Records the calls a run makes; answers as configured.
class RecordingEngine final : public FilePrivacyControl {
 public:
  // Answers the configured loads flag; in the cases where it is false, the run makes no call after
  // this one.
  bool Load() override {
    calls += L"load ";
    return loads;
  }
  void RegisterWithTray() override { calls += L"register "; }
  std::optional<bool> QueryFileProtection() override {
    calls += L"query ";
    return running;
  }
  // Always reports success, so the cases vary only what Load and QueryFileProtection answer.
  bool SetFileProtection(bool on) override {
    calls += on ? L"on " : L"off ";
    return true;
  }
  void Shutdown() override { calls += L"shutdown "; }
  std::vector<PreparedRuleTemplate> PrepareBuiltInRuleTemplates() override {
    calls += L"templates ";
    return templates;
  }
  // A null trusted program is recorded as "-", so a rule added without one still leaves a visible
  // mark in calls.
  RuleAddition AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                       const std::wstring& name) override {
    calls += L"add(" + path + L"," + (trustedProgram ? trustedProgram : L"-") + L"," + std::to_wstring(type) + L"," +
             name + L") ";
    return {1, false};
  }

  bool loads = true;
  // Left empty by default, which is the unknown-state answer one switch case relies on.
  std::optional<bool> running;
  std::vector<PreparedRuleTemplate> templates;
  std::wstring calls;
};

// "x/UNINSTALLER" shows the switch is found inside other text and without regard to case, the
// mixed line shows uninstall wins over the other switch, and "-uninstall" shows only the slash
// form counts.
TEST(MaintenanceRunsTest, SwitchesAreFoundAnywhereInAnyCaseAndUninstallWins) {
  struct Case {
    const wchar_t* commandLine;
    MaintenanceSwitch expected;
  } cases[] = {
      {L"/Uninstall", MaintenanceSwitch::kUninstall},
      {L"x/UNINSTALLER", MaintenanceSwitch::kUninstall},
      {L"/AddInternalRule /uninstall", MaintenanceSwitch::kUninstall},
      {L"/addinternalrule", MaintenanceSwitch::kAddInternalRule},
      {L"-uninstall", MaintenanceSwitch::kNone},
      {L"", MaintenanceSwitch::kNone},
      {nullptr, MaintenanceSwitch::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, FindMaintenanceSwitch(c.commandLine)) << (c.commandLine ? c.commandLine : L"(null)");
  }
}

// "0" and "" turn protection off without a query, "1" and "2" turn it on after registering when
// the query says stopped or unknown, "1" stops after the query when already running, "-1" stops
// after load, and a failed load stops everything.
TEST(MaintenanceRunsTest, FileProtectionSwitchFollowsItsValue) {
  struct Case {
    const wchar_t* value;
    bool loads;
    std::optional<bool> running;
    const wchar_t* calls;
  } cases[] = {
      {L"0", true, true, L"load off "},
      {L"", true, true, L"load off "},
      {L"1", true, false, L"load query register on "},
      {L"2", true, std::nullopt, L"load query register on "},
      {L"1", true, true, L"load query "},
      {L"-1", true, false, L"load "},
      {L"1", false, false, L"load "},
      {L"0", false, false, L"load "},
  };
  for (const Case& c : cases) {
    RecordingEngine engine;
    engine.loads = c.loads;
    engine.running = c.running;
    RunFileProtectionSwitch(c.value, engine);
    EXPECT_EQ(c.calls, engine.calls) << c.value;
  }
}

// Registration comes before load, each path of a template gets its own addition, and a template
// with trusted programs gets one addition per path and program, all of type 1.
TEST(MaintenanceRunsTest, BuiltInRulesAreAddedOncePerPathAndTrustedProgram) {
  RecordingEngine engine;
  engine.running = true;
  engine.templates = {{L"docs", {L"C:\\d1", L"C:\\d2"}, {}}, {L"mail", {L"C:\\m"}, {L"C:\\a.exe", L"C:\\b.exe"}}};
  RunAddInternalRules(engine);
  EXPECT_EQ(
      L"register load query templates add(C:\\d1,-,1,docs) add(C:\\d2,-,1,docs) "
      L"add(C:\\m,C:\\a.exe,1,mail) add(C:\\m,C:\\b.exe,1,mail) ",
      engine.calls);

  // When the query says protection is stopped, no templates are prepared and nothing is added.
  RecordingEngine stopped;
  stopped.running = false;
  RunAddInternalRules(stopped);
  EXPECT_EQ(L"register load query ", stopped.calls);
}

}  // namespace
}  // namespace velamen
