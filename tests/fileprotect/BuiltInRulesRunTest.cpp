// The add-internal-rules run against the suite's plug-in: what the plug-in
// stores afterwards. The run looks for the tray's window, so it has the
// desktop to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fileprotect/FilePrivacyEngine.h"
#include "fileprotect/MaintenanceRuns.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// The only folder id ScratchMachine answers; any other id gives an empty path.
constexpr int kRoamingAppData = 26;

// A machine confined to the scratch folder. It returns environment text unchanged, and it resolves
// only the two registry references the rule file uses, each to a program folder under the scratch
// root.
class ScratchMachine final : public PathMacroEnvironment {
 public:
  explicit ScratchMachine(std::wstring root) : root_(std::move(root)) {}
  std::wstring SuiteFolder() const override { return root_; }
  std::wstring SpecialFolderPath(int folderId) const override {
    return folderId == kRoamingAppData ? root_ + L"\\Roaming" : L"";
  }
  std::wstring ExpandEnvironment(const std::wstring& text) const override { return text; }
  std::wstring ResolveRegistryReference(const std::wstring& reference) const override {
    if (reference == L"HKLM\\Software\\Mailer||Path") return root_ + L"\\Programs\\Mailer";
    if (reference == L"HKLM\\Software\\Gone||Path") return root_ + L"\\Programs\\Gone";
    return {};
  }

 private:
  std::wstring root_;
};

// Gives the run a scratch registry and a scratch suite folder. It holds placeholder sentinel
// files, the Mailer programs and the suite's real FilePrivacy.nmx plug-in. No Gone folder is ever
// written.
class BuiltInRulesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    const std::wstring image = test::SuiteImageFolder();
    ASSERT_FALSE(image.empty());
    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys",
                                L"Programs\\Mailer\\mailer.exe", L"Programs\\Mailer\\backup.exe"}) {
      suite_.WriteFile(file, "x");
    }
    fs::copy_file(fs::path(image) / L"sentinel" / L"FilePrivacy.nmx", suite_.path() / L"sentinel" / L"FilePrivacy.nmx");
  }

  // LOAD_WITH_ALTERED_SEARCH_PATH makes Windows look for the plug-in's dependencies in the
  // plug-in's own folder rather than in the test's folder.
  FilePrivacyEngine MakeEngine() {
    return FilePrivacyEngine({suite_.path().wstring(), {}, [](const std::wstring& path) {
                                return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
                              },
                              &machine_});
  }

  std::wstring Path(const std::wstring& relative) const { return suite_.Child(relative); }

  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
  // Declared after suite_, so the scratch folder already exists when its path is read here;
  // members are built in declaration order.
  ScratchMachine machine_{suite_.path().wstring()};
};

TEST_F(BuiltInRulesRunTest, EveryPathIsRegisteredOncePerTrustedProgramOrWithNone) {
  // The mail item's wildcard addpath should expand into one store.db under each of the three
  // profiles. The notes item names a notes.db that is never written, beside a readme.
  suite_.WriteFile(L"sentinel\\CleanPrivacy.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<pivacyitems><fileprotectrule>
  <item name="mail" datapath="CSIDL_APPDATA\Mailer\Profiles" addpath="*\store.db">
    <app path="HKLM\Software\Mailer||Path" exe="mailer.exe"/>
    <app path="HKLM\Software\Gone||Path" exe="gone.exe"/>
    <app path="HKLM\Software\Mailer||Path" exe="backup.exe"/>
  </item>
  <item name="notes" datapath="CSIDL_APPDATA\Notes" addpath="notes.db"/>
</fileprotectrule></pivacyitems>)");
  for (const wchar_t* profile : {L"a", L"b", L"c"}) {
    suite_.WriteFile(std::wstring(L"Roaming\\Mailer\\Profiles\\") + profile + L"\\store.db", "x");
  }
  suite_.WriteFile(L"Roaming\\Notes\\readme.txt", "x");

  FilePrivacyEngine engine = MakeEngine();
  ASSERT_TRUE(engine.Load());
  // The first run happens with protection still off, and GetRules returning false shows it stored
  // nothing.
  RunAddInternalRules(engine);
  std::vector<ProtectRule> rules;
  EXPECT_FALSE(engine.GetRules(true, &rules)) << "protection off: nothing is registered";

  ASSERT_TRUE(engine.SetFileProtection(true));
  RunAddInternalRules(engine);
  // A second engine loads afresh, so the rules checked here are the ones the plug-in kept, not
  // state held by the engine that wrote them.
  FilePrivacyEngine reader = MakeEngine();
  ASSERT_TRUE(reader.Load());
  ASSERT_TRUE(reader.GetRules(true, &rules));
  // Three mail rules, one per profile, plus one notes rule. The notes rule is registered though
  // its file does not exist.
  ASSERT_EQ(4u, rules.size());
  for (size_t i = 0; i < 3; ++i) {
    const std::wstring profile(1, static_cast<wchar_t>(L'a' + i));
    std::vector<std::wstring> trusted;
    // Gone's reference resolves to a folder with no gone.exe, so only the two Mailer programs are
    // trusted. They are sorted because their order is not fixed.
    for (const ProtectRuleEntry& entry : rules[i].trusted) trusted.push_back(entry.path);
    std::sort(trusted.begin(), trusted.end());
    EXPECT_EQ(L"mail", rules[i].name);
    EXPECT_EQ(fileprivacy::kBuiltInRule, rules[i].type);
    EXPECT_EQ((std::vector<std::wstring>{Path(L"Programs\\Mailer\\backup.exe"), Path(L"Programs\\Mailer\\mailer.exe")}),
              trusted)
        << "the missing program is left out";
  }
  // The three mail rules may come back in any order, so their paths are sorted before comparing.
  std::vector<std::wstring> paths;
  for (size_t i = 0; i < 3; ++i) paths.push_back(rules[i].path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ((std::vector<std::wstring>{Path(L"Roaming\\Mailer\\Profiles\\a\\store.db"),
                                       Path(L"Roaming\\Mailer\\Profiles\\b\\store.db"),
                                       Path(L"Roaming\\Mailer\\Profiles\\c\\store.db")}),
            paths);
  EXPECT_EQ(Path(L"Roaming\\Notes\\notes.db"), rules[3].path);
  EXPECT_EQ(L"notes", rules[3].name);
  EXPECT_TRUE(rules[3].trusted.empty());
}

}  // namespace
}  // namespace velamen
