/*
 * Tests the idle-guard exam item against a fake idle protection, and the idle protection itself
 * against back-end libraries copied into a scratch folder over a scratch registry. The first test
 * drives Scan and then Fix for three fake states and checks risk, action text and fix status. The
 * fixture tests build a FilePrivacyEngine and a ProtectionStateService over the scratch folder and
 * hand both to IdleProtection. They check that it reads on when any protection is on, and that a
 * switch sets every installed one. Tests install components before calling Protection(), which
 * constructs the back ends at that moment.
 */
#include "privacycheck/IdleGuardExamItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"
#include "privacycheck/IdleProtection.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// Idle protection as a test sets it: on or off, and whether any component
// is there to switch.
class FakeIdleProtection final : public IIdleProtection {
 public:
  bool IsOn() override { return on; }
  // Every call is counted, including failing ones, so a test can check that Fix switches exactly
  // once. The state changes only when a component is available, and the return value reports that.
  bool Switch(bool value) override {
    ++switches;
    if (available) on = value;
    return available;
  }

  bool on = false;
  bool available = true;
  int switches = 0;
};

TEST(IdleGuardExamItemTest, ScanReadsTheStateAndFixTurnsItOnWhereItCan) {
  const struct {
    const char* label;
    bool on;
    bool available;
    int riskAfterScan;
    const wchar_t* actionAfterScan;
    HRESULT fixStatus;
    int riskAfterFix;
  } cases[] = {
      {"on", true, true, 0, L"已开启", S_OK, 0},
      {"off", false, true, 2, L"立即开启", S_OK, 0},
      {"not available", false, false, 2, L"立即开启", E_FAIL, 2},
  };
  // Each case gets a fresh fake and item, so no switch count or state leaks from one case into the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto owned = std::make_unique<FakeIdleProtection>();
    // The reference is taken before ownership moves into the item. `owned` is null after the move,
    // and the item keeps the fake alive for the rest of the iteration.
    FakeIdleProtection& protection = *owned;
    protection.on = c.on;
    protection.available = c.available;
    CIdleGuardExamItem item(std::move(owned));
    // Captured before Scan so it can be compared after Fix.
    const std::wstring description = item.GetDescription();

    EXPECT_EQ(S_OK, item.Scan());
    EXPECT_EQ(c.riskAfterScan, item.GetRisk());
    EXPECT_EQ(c.actionAfterScan, item.GetActionText());
    EXPECT_EQ(c.riskAfterScan != 0, item.NeedsFix());

    // For "not available", Scan reads off, giving risk 2. Fix calls Switch(true), which returns
    // false, so Fix gives E_FAIL, risk stays 2 and IsFixed is false.
    EXPECT_EQ(c.fixStatus, item.Fix());
    // This holds for the "on" case too: Fix switches once even when the scan found nothing to fix.
    EXPECT_EQ(1, protection.switches);
    EXPECT_EQ(c.riskAfterFix, item.GetRisk());
    EXPECT_EQ(c.riskAfterFix == 0, item.IsFixed()) << "nothing switched is nothing fixed";
    EXPECT_EQ(c.riskAfterFix != 0, item.NeedsFix());
    EXPECT_EQ(description, item.GetDescription()) << "the description never changes";
    // After Fix, available cases end on and the unavailable one stays off.
    EXPECT_EQ(protection.available, protection.on);
  }
}

// The real back ends: the suite's file-privacy plug-in and firewall-state
// library stand-ins, each only where a test installs it, on a scratch
// registry where they keep their switches.
class IdleProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test if the scratch registry could not be set up or no image folder was found.
    ASSERT_TRUE(registry_.ok());
    ASSERT_FALSE(image_.empty());
    // The sentinel folder exists even when nothing is installed, so copies into it succeed and
    // programFolder names a real folder.
    fs::create_directories(suite_.path() / L"sentinel");
  }

  void InstallFilePrivacy() {
    // Placeholder files holding "x" sit beside the plug-in, which is the only file copied from the
    // image.
    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys"}) {
      suite_.WriteFile(file, "x");
    }
    CopyFromImage(L"FilePrivacy.nmx");
  }
  void InstallFireWallState() { CopyFromImage(L"Qorbastion.dll"); }

  IdleProtection& Protection() {
    // Both back ends load through this loader. With an absolute path,
    // LOAD_WITH_ALTERED_SEARCH_PATH resolves a library's dependencies from its own folder.
    const auto load = [](const std::wstring& path) {
      return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    };
    // The file-privacy engine gets the suite root, while the state service below gets the sentinel
    // subfolder.
    filePrivacy_ = std::make_unique<FilePrivacyEngine>(
        FilePrivacyEnvironment{suite_.path().wstring(), FilePrivacyPlatform{}, load});
    ProtectionStateEnvironment states;
    states.programFolder = (suite_.path() / L"sentinel").wstring();
    states.loadCheckedLibrary = load;
    states.loadTrustedLibrary = load;
    states.announce = [] {};
    protectionStates_ = std::make_unique<ProtectionStateService>(std::move(states));
    // IdleProtection holds references into the two fixture-owned back ends. Calling Protection()
    // again replaces all three objects.
    protection_ = std::make_unique<IdleProtection>(*filePrivacy_, *protectionStates_);
    return *protection_;
  }

  test::ScratchRegistry registry_;
  test::ScratchFolder suite_;
  std::wstring image_ = test::SuiteImageFolder();
  // After the folder their libraries lie in.
  std::unique_ptr<FilePrivacyEngine> filePrivacy_;
  std::unique_ptr<ProtectionStateService> protectionStates_;
  std::unique_ptr<IdleProtection> protection_;

 private:
  void CopyFromImage(const wchar_t* name) {
    // overwrite_existing lets an install repeat over files already copied.
    fs::copy_file(fs::path(image_) / L"sentinel" / name, suite_.path() / L"sentinel" / name,
                  fs::copy_options::overwrite_existing);
  }
};

TEST_F(IdleProtectionTest, WithoutAnyComponentItIsOffAndCannotBeSwitched) {
  IdleProtection& protection = Protection();
  EXPECT_FALSE(protection.IsOn());
  // With nothing installed, a switch fails and the state stays off.
  EXPECT_FALSE(protection.Switch(true));
  EXPECT_FALSE(protection.IsOn());
}

TEST_F(IdleProtectionTest, NetworkProtectionAloneDecides) {
  InstallFireWallState();
  IdleProtection& protection = Protection();
  EXPECT_FALSE(protection.IsOn());
  EXPECT_TRUE(protection.Switch(true));
  EXPECT_TRUE(protection.IsOn());
  EXPECT_TRUE(protectionStates_->IsOn(kNetworkProtection));
  EXPECT_TRUE(protection.Switch(false));
  EXPECT_FALSE(protection.IsOn());
}

TEST_F(IdleProtectionTest, AnyOfTheThreeProtectionsCountsAndASwitchSetsThemAll) {
  InstallFilePrivacy();
  InstallFireWallState();
  IdleProtection& protection = Protection();
  EXPECT_FALSE(protection.IsOn());
  ASSERT_TRUE(filePrivacy_->IsLoaded()) << "asking loads the plug-in";

  filePrivacy_->SetAccountProtection(true);
  EXPECT_TRUE(protection.IsOn()) << "account protection";
  filePrivacy_->SetAccountProtection(false);
  filePrivacy_->SetFileProtection(true);
  EXPECT_TRUE(protection.IsOn()) << "file protection";
  filePrivacy_->SetFileProtection(false);

  // One Switch(true) turns on account, file and network protection together.
  EXPECT_TRUE(protection.Switch(true));
  EXPECT_TRUE(filePrivacy_->IsAccountProtectionOn());
  EXPECT_TRUE(filePrivacy_->IsFileProtectionOn());
  EXPECT_TRUE(protectionStates_->IsOn(kNetworkProtection));
  EXPECT_TRUE(protection.Switch(false));
  EXPECT_FALSE(protection.IsOn());
}

TEST_F(IdleProtectionTest, TheItemTurnsTheRealProtectionsOn) {
  InstallFilePrivacy();
  InstallFireWallState();
  // The item gets a copy of the fixture's IdleProtection, and the copy still refers to the
  // fixture's back ends.
  CIdleGuardExamItem item(std::make_unique<IdleProtection>(Protection()));
  ASSERT_EQ(S_OK, item.Scan());
  EXPECT_EQ(2, item.GetRisk());
  ASSERT_EQ(S_OK, item.Fix());
  EXPECT_EQ(0, item.GetRisk());
  // After Reset, the new Scan reads the real state again rather than the result of the fix.
  item.Reset();
  ASSERT_EQ(S_OK, item.Scan());
  EXPECT_EQ(0, item.GetRisk()) << "a new scan finds it on";
}

}  // namespace
}  // namespace velamen
