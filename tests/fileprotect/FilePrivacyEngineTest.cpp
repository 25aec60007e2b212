/*
 * Checks the file-privacy engine against a scratch suite folder and scratch registry: which driver
 * a platform needs, availability from files on disk, loading a plug-in copied from the suite image
 * through a loader that records every path, each entry with and without a loaded plug-in, the rule
 * cache, the access log, shutdown cleanup and rule templates from the rule file. Engine() replaces
 * the fixture's engine on each call, so a reference from an earlier call is not used after the
 * next one.
 */
#include "fileprotect/FilePrivacyEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/RegKey.h"
#include "suite/fileprivacy/FilePrivacyContract.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// The plug-in's registration key under HKEY_LOCAL_MACHINE whose StartType Shutdown resets; the
// shutdown test creates it itself.
constexpr wchar_t kPluginKey[] = L"SOFTWARE\\QorSafe\\nmx\\FilePrivacy";
// Platform flags are version 5.2, Windows 10 and WOW64, all off here, which the driver test maps
// to Qorcindral.sys.
constexpr FilePrivacyPlatform kWindows7{false, false, false};

// A suite folder of its own on a scratch registry; the plug-in, when a test
// wants it, is the image's.
class FilePrivacyEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.ok()); }

  // Building a new engine destroys the previous one; the loader records each path before loading,
  // so tests can count loads and see what was loaded.
  FilePrivacyEngine& Engine(FilePrivacyPlatform platform = kWindows7) {
    engine_ = std::make_unique<FilePrivacyEngine>(FilePrivacyEnvironment{
        suite_.path().wstring(), platform, [this](const std::wstring& path) {
          loads_.push_back(path);
          return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        }});
    return *engine_;
  }

  // Everything availability asks for, the plug-in `plugin` from the image.
  void InstallSuite(const wchar_t* plugin = L"FilePrivacy.nmx") {
    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys",
                                L"sentinel\\Qorcindral64.sys", L"sentinel\\Qorcindral_win10.sys",
                                L"sentinel\\Qorcindral64_win10.sys"}) {
      suite_.WriteFile(file, "x");
    }
    const std::wstring image = test::SuiteImageFolder();
    ASSERT_FALSE(image.empty());
    fs::copy_file(fs::path(image) / L"sentinel" / plugin, suite_.path() / L"sentinel" / L"FilePrivacy.nmx",
                  fs::copy_options::overwrite_existing);
  }

  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
  std::vector<std::wstring> loads_;
  std::unique_ptr<FilePrivacyEngine> engine_;  // after the folder its plug-in lies in
};

// Worked cases: Windows 10 adds _win10 and WOW64 adds 64, so both flags give
// Qorcindral64_win10.sys.
TEST(FilePrivacyDriverTest, TheDriverFollowsWindows10AndWow64) {
  const struct {
    bool win10;
    bool wow64;
    const wchar_t* driver;
  } cases[] = {
      {false, false, L"\\sentinel\\Qorcindral.sys"},
      {false, true, L"\\sentinel\\Qorcindral64.sys"},
      {true, false, L"\\sentinel\\Qorcindral_win10.sys"},
      {true, true, L"\\sentinel\\Qorcindral64_win10.sys"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.driver, FilePrivacyDriverFile({false, c.win10, c.wow64})) << c.win10 << c.wow64;
  }
}

// Every file is written except the 64-bit Windows 10 driver, which {false, true, true} needs; the
// plug-in file is only "x", so availability depends on files being present, not on loading them.
TEST_F(FilePrivacyEngineTest, AvailableOnlyWithAllFourFilesAndAMissingOneIsLookedForAgain) {
  for (const wchar_t* file : {L"sentinel\\FilePrivacy.nmx", L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe",
                              L"sentinel\\Qorcindral.sys", L"sentinel\\Qorcindral64.sys",
                              L"sentinel\\Qorcindral_win10.sys"}) {
    suite_.WriteFile(file, "x");
  }
  FilePrivacyEngine& engine = Engine({false, true, true});
  EXPECT_FALSE(engine.IsAvailable()) << "a 32-bit program on 64-bit Windows 10 needs the 64-bit Windows 10 driver";
  suite_.WriteFile(L"sentinel\\Qorcindral64_win10.sys", "x");
  EXPECT_TRUE(engine.IsAvailable());
  fs::remove(suite_.path() / L"sentinel" / L"Reririd.exe");
  // The same engine keeps its earlier answer after the tray program is removed, while a new engine
  // looks again and finds it missing.
  EXPECT_TRUE(engine.IsAvailable()) << "once available, always available";
  EXPECT_FALSE(Engine({false, true, true}).IsAvailable()) << "no tray program, no file privacy";
}

// On version 5.2 the files count as available, but Load and SetFileProtection fail without calling
// the loader.
TEST_F(FilePrivacyEngineTest, Version52NeitherLoadsNorSwitches) {
  InstallSuite();
  FilePrivacyEngine& old = Engine({true, false, false});
  EXPECT_TRUE(old.IsAvailable());
  EXPECT_FALSE(old.Load());
  EXPECT_FALSE(old.SetFileProtection(true));
  EXPECT_TRUE(loads_.empty());

  FilePrivacyEngine& engine = Engine();
  ASSERT_TRUE(engine.Load());
  EXPECT_FALSE(engine.IsFileProtectionOn());
}

// The second Load finds the plug-in loaded and does not call the loader again.
TEST_F(FilePrivacyEngineTest, EveryEntryAnswersThroughTheLoadedPlugin) {
  InstallSuite();
  FilePrivacyEngine& engine = Engine();
  ASSERT_TRUE(engine.Load());
  ASSERT_TRUE(engine.Load());
  EXPECT_EQ(1u, loads_.size()) << "loaded once";
  ASSERT_NE(nullptr, engine.engineObject());

  EXPECT_EQ(std::optional<bool>(false), engine.QueryFileProtection());
  EXPECT_TRUE(engine.SetFileProtection(true));
  EXPECT_TRUE(engine.IsFileProtectionOn());
  engine.SetAccountProtection(true);
  EXPECT_TRUE(engine.IsAccountProtectionOn());
  engine.SetAccountProtection(false);
  EXPECT_FALSE(engine.IsAccountProtectionOn());

  // Rule ids start at 1 and go up; the access check by an unlisted program under C:\Docs is
  // blocked and raises the file count to 1, while the account count stays 0.
  const unsigned docs = engine.AddRule(L"C:\\Docs", nullptr, fileprivacy::kUserRule, L"").id;
  EXPECT_EQ(1u, docs);
  EXPECT_EQ(2u, engine.AddRule(L"C:\\Mail", L"C:\\mail.exe", fileprivacy::kBuiltInRule, L"mail").id);
  EXPECT_EQ(fileprivacy::kAccessBlocked,
            engine.engineObject()->CheckAccess(L"C:\\spy.exe", L"C:\\Docs\\a.txt", fileprivacy::kOperationRead));
  EXPECT_EQ(1u, engine.FileProtectionCount());
  EXPECT_EQ(0u, engine.AccountProtectionCount());

  std::wstring rules;
  EXPECT_TRUE(engine.GetRulesText(&rules));
  EXPECT_FALSE(rules.empty());
  EXPECT_TRUE(engine.DisableRule(docs));
  EXPECT_TRUE(engine.EnableRule(docs));
  // An unknown id fails, and removing the same rule twice fails the second time.
  EXPECT_FALSE(engine.EnableRule(99));
  EXPECT_TRUE(engine.RemoveRuleOrEntry(docs, L""));
  EXPECT_FALSE(engine.RemoveRuleOrEntry(docs, L""));
}

// With no suite installed Load fails; GetRules empties the caller's list, while ReadLog and
// GetRulesText leave what the caller passed.
TEST_F(FilePrivacyEngineTest, WithoutThePluginEveryEntryAnswersItsDefault) {
  FilePrivacyEngine& engine = Engine();
  EXPECT_FALSE(engine.Load());
  EXPECT_FALSE(engine.IsLoaded());
  EXPECT_EQ(nullptr, engine.engineObject());
  EXPECT_EQ(std::nullopt, engine.QueryFileProtection());
  EXPECT_FALSE(engine.IsFileProtectionOn());
  EXPECT_FALSE(engine.IsAccountProtectionOn());
  EXPECT_FALSE(engine.SetFileProtection(true));
  engine.SetAccountProtection(true);
  EXPECT_EQ(0u, engine.FileProtectionCount());
  EXPECT_EQ(0u, engine.AccountProtectionCount());
  EXPECT_EQ(0u, engine.AddRule(L"C:\\x", nullptr, fileprivacy::kUserRule, L"r").id);
  std::vector<ProtectRule> cached = {ProtectRule{}};
  EXPECT_FALSE(engine.GetRules(true, &cached));
  EXPECT_TRUE(cached.empty());
  std::vector<AccessLogRecord> log = {AccessLogRecord{}};
  engine.ReadLog(&log);
  EXPECT_EQ(1u, log.size()) << "without an engine object the caller's list stays";
  std::wstring rules = L"untouched";
  EXPECT_FALSE(engine.GetRulesText(&rules));
  EXPECT_EQ(L"untouched", rules);
  EXPECT_FALSE(engine.RemoveRuleOrEntry(1, L""));
  EXPECT_FALSE(engine.EnableRule(1));
  EXPECT_FALSE(engine.DisableRule(1));
}

// First another library from the image, then a file that is not a library at all; Load fails for
// both.
TEST_F(FilePrivacyEngineTest, APluginWithoutItsEngineEntriesOrNotALibraryIsNotLoaded) {
  InstallSuite(L"Qorlattice.dll");
  EXPECT_FALSE(Engine().Load());
  suite_.WriteFile(L"sentinel\\FilePrivacy.nmx", "x");
  EXPECT_FALSE(Engine().Load());
}

// Shutdown loads only the driver control library, deletes the three leftover files but not
// keep.xml, and writes StartType only when the key already exists.
TEST_F(FilePrivacyEngineTest, ShutdownRemovesLeftFilesAndUnregistersOnlyAnExistingRegistration) {
  const wchar_t* leftovers[] = {L"sentinel\\CleanPrivacy.xml",
                                L"Config\\newui\\themes\\default\\theme_ZorudadAzurorozu.xml",
                                L"Config\\newui\\themes\\default\\ZorudadAzurorozu\\ZorudadAzurorozu_theme.ui"};
  for (const wchar_t* file : leftovers) suite_.WriteFile(file, "x");
  suite_.WriteFile(L"sentinel\\keep.xml", "x");

  Engine().Shutdown();
  EXPECT_EQ(std::vector<std::wstring>{suite_.Child(L"sentinel\\cindral.dll")}, loads_)
      << "the driver control library is asked to close the driver";
  for (const wchar_t* file : leftovers) EXPECT_FALSE(fs::exists(suite_.Child(file)));
  EXPECT_TRUE(fs::exists(suite_.Child(L"sentinel\\keep.xml")));
  RegKey key;
  EXPECT_NE(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kPluginKey, KEY_READ)) << "the key must not be created";

  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, kPluginKey, KEY_ALL_ACCESS));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(L"StartType", 1));
  Engine().Shutdown();
  // Starts at 1, so a read that did not fill it would fail the check against 0.
  DWORD startType = 1;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadDword(L"StartType", &startType));
  EXPECT_EQ(0u, startType);
}


// Calls the loaded plug-in's entry 103 directly, behind the engine's back.
DWORD AddRuleBehindTheEngine(const std::wstring& plugin, const wchar_t* path, const wchar_t* program) {
  // The engine already has this file loaded, so loading the same path again gives the same module,
  // and the rule lands in the plug-in state the engine is using; a missing entry returns 0.
  const ScopedModule module(::LoadLibraryExW(plugin.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  const auto addRule = reinterpret_cast<fileprivacy::AddRuleFn>(
      reinterpret_cast<void*>(::GetProcAddress(module.get(), MAKEINTRESOURCEA(fileprivacy::kAddRuleOrdinal))));
  return addRule == nullptr ? 0 : addRule(path, program, fileprivacy::kUserRule, nullptr);
}

// A second AddRule for the same path returns the first id and marks it present, and its program
// becomes a trusted entry of that rule, as the reread below shows.
TEST_F(FilePrivacyEngineTest, TheRuleCacheFollowsEveryChangeAndIsReadAgainOnlyWhenAskedTo) {
  InstallSuite();
  FilePrivacyEngine& engine = Engine();
  ASSERT_TRUE(engine.Load());
  const RuleAddition docs = engine.AddRule(L"C:\\Docs", nullptr, fileprivacy::kUserRule, L"");
  ASSERT_NE(0u, docs.id);
  EXPECT_FALSE(docs.alreadyPresent);
  const RuleAddition again = engine.AddRule(L"C:\\Docs", L"C:\\a.exe", fileprivacy::kUserRule, L"");
  EXPECT_EQ(docs.id, again.id);
  EXPECT_TRUE(again.alreadyPresent);

  std::vector<ProtectRule> rules;
  ASSERT_TRUE(engine.GetRules(false, &rules));
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(L"C:\\Docs", rules[0].path);
  EXPECT_EQ(fileprivacy::kUserRule, rules[0].type);
  EXPECT_TRUE(rules[0].enabled);

  ASSERT_NE(0u, AddRuleBehindTheEngine(suite_.Child(L"sentinel\\FilePrivacy.nmx"), L"C:\\Mail", nullptr));
  ASSERT_TRUE(engine.GetRules(false, &rules));
  EXPECT_EQ(1u, rules.size()) << "a filled cache answers without the plug-in";
  ASSERT_TRUE(engine.GetRules(true, &rules));
  ASSERT_EQ(2u, rules.size());
  ASSERT_EQ(1u, rules[0].trusted.size());
  EXPECT_EQ(L"C:\\a.exe", rules[0].trusted[0].path);
  EXPECT_EQ(L"C:\\Mail", rules[1].path);

  // Removing a trusted entry needs its program; the match ignores case, so c:\A.EXE removes
  // C:\a.exe.
  EXPECT_FALSE(engine.RemoveRuleOrEntry(rules[0].trusted[0].number, L"C:\\other.exe"));
  EXPECT_TRUE(engine.RemoveRuleOrEntry(rules[0].trusted[0].number, L"c:\\A.EXE"));
  EXPECT_TRUE(engine.DisableRule(docs.id));
  // Removal and disabling update the cache without a reread, and the reread that follows agrees
  // with it.
  ASSERT_TRUE(engine.GetRules(false, &rules));
  EXPECT_TRUE(rules[0].trusted.empty());
  EXPECT_FALSE(rules[0].enabled);
  ASSERT_TRUE(engine.GetRules(true, &rules));
  EXPECT_TRUE(rules[0].trusted.empty()) << "the plug-in agrees with the cache";
  EXPECT_FALSE(rules[0].enabled);

  EXPECT_TRUE(engine.RemoveRuleOrEntry(docs.id, L""));
  EXPECT_FALSE(engine.RemoveRuleOrEntry(docs.id, L""));
  ASSERT_TRUE(engine.GetRules(false, &rules));
  ASSERT_EQ(1u, rules.size());
  EXPECT_EQ(L"C:\\Mail", rules[0].path);
}

// With protection on and the editor trusted for C:\Docs, the spy's read is blocked and the
// editor's write let through, and the log holds both in that order.
TEST_F(FilePrivacyEngineTest, TheLogIsReadFromTheEngineObject) {
  InstallSuite();
  FilePrivacyEngine& engine = Engine();
  ASSERT_TRUE(engine.Load());
  ASSERT_TRUE(engine.SetFileProtection(true));
  engine.AddRule(L"C:\\Docs", L"C:\\editor.exe", fileprivacy::kUserRule, L"");
  engine.engineObject()->CheckAccess(L"C:\\spy.exe", L"C:\\Docs\\a.txt", fileprivacy::kOperationRead);
  engine.engineObject()->CheckAccess(L"C:\\editor.exe", L"C:\\Docs\\a.txt", fileprivacy::kOperationWrite);
  std::vector<AccessLogRecord> log;
  engine.ReadLog(&log);
  ASSERT_EQ(2u, log.size());
  EXPECT_STREQ(L"C:\\spy.exe", log[0].program);
  EXPECT_EQ(fileprivacy::kAccessBlocked, log[0].result);
  EXPECT_EQ(fileprivacy::kOperationWrite, log[1].operation);
  EXPECT_EQ(fileprivacy::kAccessLetThrough, log[1].result);
}

// Path expressions of the rule file expand into a scratch profile tree.
class ScratchProfiles final : public PathMacroEnvironment {
 public:
  explicit ScratchProfiles(std::wstring root) : root_(std::move(root)) {}
  std::wstring SuiteFolder() const override { return root_; }
  std::wstring SpecialFolderPath(int folderId) const override { return folderId == 26 ? root_ + L"\\Roaming" : L""; }
  std::wstring ExpandEnvironment(const std::wstring& text) const override { return text; }
  std::wstring ResolveRegistryReference(const std::wstring& reference) const override {
    return reference == L"HKLM\\Software\\Mailer||Path" ? root_ + L"\\Programs" : L"";
  }

 private:
  std::wstring root_;
};

// The addpath *\store.db is expanded once per subfolder of the data path, so two\store.db is
// expected though only one\store.db exists; the trusted program comes from the registry reference
// plus the exe name, and the template whose data path is missing is kept with no paths.
TEST_F(FilePrivacyEngineTest, TheRuleFileGivesTemplatesForThisMachineAndFileTypes) {
  suite_.WriteFile(L"sentinel\\CleanPrivacy.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<pivacyitems>
  <fileprotecttype><item name="Mail" fileext=".EML;.msg"/></fileprotecttype>
  <fileprotectrule>
    <item name="mail store" datapath="CSIDL_APPDATA\Mailer" addpath="*\store.db">
      <app path="HKLM\Software\Mailer||Path" exe="mailer.exe"/>
    </item>
    <item name="nothing here" datapath="CSIDL_APPDATA\Missing"/>
  </fileprotectrule>
</pivacyitems>)");
  for (const wchar_t* file : {L"Roaming\\Mailer\\one\\store.db", L"Roaming\\Mailer\\two\\x", L"Programs\\mailer.exe"}) {
    suite_.WriteFile(file, "x");
  }
  const ScratchProfiles profiles(suite_.path().wstring());
  // The engine is built with no loader and with a pointer to profiles, which is declared first and
  // so outlives it.
  FilePrivacyEngine engine({suite_.path().wstring(), kWindows7, nullptr, &profiles});
  const std::vector<PreparedRuleTemplate> prepared = engine.PrepareBuiltInRuleTemplates();
  ASSERT_EQ(2u, prepared.size());
  EXPECT_EQ(L"mail store", prepared[0].name);
  std::vector<std::wstring> paths = prepared[0].protectedPaths;
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ((std::vector<std::wstring>{suite_.Child(L"Roaming\\Mailer\\one\\store.db"),
                                       suite_.Child(L"Roaming\\Mailer\\two\\store.db")}),
            paths);
  EXPECT_EQ(std::vector<std::wstring>{suite_.Child(L"Programs\\mailer.exe")}, prepared[0].trustedPrograms);
  EXPECT_TRUE(prepared[1].protectedPaths.empty());
  // Extensions from the rule file are split at the semicolon and stored in lower case, so .EML
  // becomes .eml.
  EXPECT_EQ((FileTypeMap{{L".eml", L"Mail"}, {L".msg", L"Mail"}}), engine.fileTypes());
  EXPECT_EQ(2u, engine.ruleTemplates().size());
}

}  // namespace
}  // namespace velamen
