/*
 * Tests of the maintenance runs and of the plug-in file-privacy control. A RecordingEngine stands
 * in for the file-privacy control and writes each call into a string, so a run's exact call order
 * can be compared with an expected sequence. Switch detection is checked, along with the calls the
 * file-protection switch makes for each value and the built-in rule templates. PluginControlTest
 * then works on a scratch folder and scratch registry to check what Shutdown removes and resets,
 * and how availability depends on the tray program's file.
 */
#include "fileprotect/MaintenanceRuns.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileprotect/PluginFilePrivacyControl.h"
#include "common/RegKey.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// This is the plug-in's registration key under HKEY_LOCAL_MACHINE, here inside the scratch
// registry.
constexpr wchar_t kPluginKey[] = L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy";

// Records the calls a run makes; answers as configured.
class RecordingEngine final : public FilePrivacyControl {
 public:
  // Load records the call and answers with the loads field.
  bool Load() override {
    calls += L"load ";
    return loads;
  }
  void RegisterWithTray() override { calls += L"register "; }
  // The running field answers the query; nullopt stands for a state that could not be read.
  std::optional<bool> QueryFileProtection() override {
    calls += L"query ";
    return running;
  }
  bool SetFileProtection(bool on) override {
    calls += on ? L"on " : L"off ";
    return true;
  }
  void Shutdown() override { calls += L"shutdown "; }
  std::vector<PreparedRuleTemplate> PrepareBuiltInRuleTemplates() override {
    calls += L"templates ";
    return templates;
  }
  unsigned AddRule(const std::wstring& path, const wchar_t* trustedProgram, int type,
                   const std::wstring& name) override {
    // Each rule is recorded as "add(path,program,type,name) ", with "-" where no trusted program
    // is given.
    calls += L"add(" + path + L"," + (trustedProgram ? trustedProgram : L"-") + L"," + std::to_wstring(type) + L"," +
             name + L") ";
    return 1;
  }

  // By default load succeeds, the state is unknown and there are no templates.
  bool loads = true;
  std::optional<bool> running;
  std::vector<PreparedRuleTemplate> templates;
  std::wstring calls;
};

// A switch is found anywhere in the text and in any case, even inside a longer word
// ("x/UNINSTALLER"). Uninstall wins whichever comes first. A '-' prefix is no switch, and empty
// and null lines give kNone.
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

// From the cases: "0" or an empty value loads and turns protection off with no query. "1" and "2"
// query, then register and turn it on unless it is already running. "-1" does nothing after
// loading. A failed load stops the run.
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

// Each template gives one rule per path, and one per trusted program when there are any, all of
// type 1. Two paths with no program give 2 adds, one path with two programs gives 2. Registration
// comes before load here.
TEST(MaintenanceRunsTest, BuiltInRulesAreAddedOncePerPathAndTrustedProgram) {
  RecordingEngine engine;
  engine.running = true;
  engine.templates = {{L"docs", {L"C:\\d1", L"C:\\d2"}, {}}, {L"mail", {L"C:\\m"}, {L"C:\\a.exe", L"C:\\b.exe"}}};
  RunAddInternalRules(engine);
  EXPECT_EQ(
      L"register load query templates add(C:\\d1,-,1,docs) add(C:\\d2,-,1,docs) "
      L"add(C:\\m,C:\\a.exe,1,mail) add(C:\\m,C:\\b.exe,1,mail) ",
      engine.calls);

  // When protection is not running, the run stops after the query and never asks for templates.
  RecordingEngine stopped;
  stopped.running = false;
  RunAddInternalRules(stopped);
  EXPECT_EQ(L"register load query ", stopped.calls);
}

class PluginControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }
  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
};

// Only the three listed leftovers are deleted, and keep.xml stays. Without a registration,
// Shutdown must not create the key. With one, it resets StartType from 1 to 0.
TEST_F(PluginControlTest, ShutdownRemovesLeftFilesAndUnregistersOnlyAnExistingRegistration) {
  const wchar_t* leftovers[] = {L"sentinel\\CleanPrivacy.xml",
                                L"Config\\newui\\themes\\default\\theme_ZorudadAzurorozu.xml",
                                L"Config\\newui\\themes\\default\\ZorudadAzurorozu\\ZorudadAzurorozu_theme.ui"};
  for (const wchar_t* file : leftovers) suite_.WriteFile(file, "x");
  suite_.WriteFile(L"sentinel\\keep.xml", "x");

  PluginFilePrivacyControl(suite_.path().wstring()).Shutdown();
  for (const wchar_t* file : leftovers) EXPECT_FALSE(fs::exists(suite_.Child(file)));
  EXPECT_TRUE(fs::exists(suite_.Child(L"sentinel\\keep.xml")));
  RegKey key;
  EXPECT_NE(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_READ)) << "the key must not be created";

  // Opening with KEY_ALL_ACCESS lets the same handle read StartType back after the second
  // Shutdown.
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, kPluginKey, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(L"StartType", 1));
  PluginFilePrivacyControl(suite_.path().wstring()).Shutdown();
  DWORD startType = 1;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadDword(L"StartType", &startType));
  EXPECT_EQ(0u, startType);
}

// Every plug-in file except the tray program is present, so the control is unavailable and each
// call answers failure: false, nullopt or rule id 0.
TEST_F(PluginControlTest, UnavailableWithoutTheTrayProgramAndThenNothingLoads) {
  for (const wchar_t* file :
       {L"sentinel\\FilePrivacy.nmx", L"sentinel\\cindral.dll", L"sentinel\\Qorcindral.sys",
        L"sentinel\\Qorcindral64.sys", L"sentinel\\Qorcindral_win10.sys", L"sentinel\\Qorcindral64_win10.sys"}) {
    suite_.WriteFile(file, "x");
  }
  PluginFilePrivacyControl engine(suite_.path().wstring());
  EXPECT_FALSE(engine.IsAvailable());
  EXPECT_FALSE(engine.Load());
  EXPECT_EQ(std::nullopt, engine.QueryFileProtection());
  EXPECT_FALSE(engine.SetFileProtection(true));
  EXPECT_EQ(0u, engine.AddRule(L"C:\\x", nullptr, kBuiltInRuleType, L"r"));

  suite_.WriteFile(L"sentinel\\Reririd.exe", "x");
  // Availability is checked again on each call, so writing the tray program's file makes the same
  // object available.
  EXPECT_TRUE(engine.IsAvailable());
  // Available, but the plug-in file is no library the suite made.
  EXPECT_FALSE(engine.Load());
}

}  // namespace
}  // namespace velamen
