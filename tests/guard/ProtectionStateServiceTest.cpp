/*
 * Tests ProtectionStateService and the guard rows built on it against a scratch registry and a
 * private program folder, into which each test copies libraries and plug-ins from the suite image.
 * The fixture's Service() builds the service with an environment whose question box, announcement
 * hook and restart are recorded by the fixture. Each test can therefore set the answer, count
 * announcements and restarts, and read back what the service wrote under kSentinelKey. Tests
 * change the folder or the registry between calls on one service to show which readings are taken
 * anew and which need an explicit call.
 */
#include "guard/ProtectionStateService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/RegKey.h"
#include "common/RegistryValues.h"
#include "guard/CameraPlugin.h"
#include "guard/GuardStateItem.h"
#include "suite/qorlattice/LatticeContract.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

// Machine key holding the camera values CmrSettings and CmrFirst; tests write settings here and
// Sentinel() reads back what the service wrote.
constexpr wchar_t kSentinelKey[] = L"SOFTWARE\\QorSafe\\sentinel";

// Counts calls in place of a real restart, so tests can tell that an accepted question restarted
// once and a declined one never did.
class CountingRestart final : public WindowsRestart {
 public:
  void Restart() override { ++restarts; }
  int restarts = 0;
};

// One recorded call to the environment's ask hook, kept whole so tests can compare the exact text,
// title and message-box style.
struct Question {
  std::wstring text;
  std::wstring title;
  UINT style;
};

// A program folder of its own, holding what a test copies from the image,
// on a scratch registry; the user answers as told.
class ProtectionStateServiceTest : public ::testing::Test {
 protected:
  // Stops a test before it runs when the scratch registry could not be set up or no suite image is
  // known, since every test writes the registry or copies from the image.
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_FALSE(image_.empty());
  }

  // Copies from the image's sentinel subfolder into the program folder, under `as` when given, so
  // a test can plant another binary under the plug-in's name; overwrite lets a later copy replace
  // an earlier one.
  void CopyFromImage(const wchar_t* name, const wchar_t* as = nullptr) {
    fs::copy_file(fs::path(image_) / L"sentinel" / name, folder_.path() / (as != nullptr ? as : name),
                  fs::copy_options::overwrite_existing);
  }
  void CopyLibraries() {
    CopyFromImage(L"Qorbastion.dll");
    CopyFromImage(L"Qorlattice.dll");
  }

  // Builds a new service over the fixture's folder and hooks, replacing any earlier one; the
  // returned reference stays valid until the next call. Both loaders load by full path with the
  // altered search path, so dependencies resolve from the program folder.
  ProtectionStateService& Service(bool wow64 = false) {
    ProtectionStateEnvironment environment;
    environment.programFolder = folder_.path().wstring();
    environment.wow64 = wow64;
    const auto load = [](const std::wstring& path) {
      return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    };
    environment.loadCheckedLibrary = load;
    environment.loadTrustedLibrary = load;
    // Records every question and answers with answer_ as it stands at the time of the call, so a
    // test may set the answer after building the service.
    environment.ask = [this](const wchar_t* text, const wchar_t* title, UINT style) {
      questions_.push_back({text, title, style});
      return answer_;
    };
    environment.announce = [this] { ++announcements_; };
    environment.restart = &restart_;
    service_ = std::make_unique<ProtectionStateService>(std::move(environment));
    return *service_;
  }

  static DWORD Sentinel(const wchar_t* value) { return ReadMachineDword(kSentinelKey, value); }

  test::ScratchRegistry registry_;
  test::ScratchFolder folder_;
  std::wstring image_ = test::SuiteImageFolder();
  CountingRestart restart_;
  std::vector<Question> questions_;
  // IDCANCEL by default: a test that sets no answer declines any restart question.
  int answer_ = IDCANCEL;
  int announcements_ = 0;
  std::unique_ptr<ProtectionStateService> service_;  // after the folder it loads from
};

TEST(CameraPluginTest, NewFromVersion2001001On) {
  const struct {
    const wchar_t* version;
    bool isNew;
  } cases[] = {
      {L"2.0.0.1001", true}, {L"2.0.0.1000", false}, {L"2.0.1.0", true},  {L"1.99.65535.65535", false},
      {L"3", true},          {L"2.1", true},         {L"", false},        {L"65535.0.0.0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.isNew, IsNewCameraVersion(c.version)) << c.version;
}

// The probe keeps its last reading only while the file stays the same one.
TEST_F(ProtectionStateServiceTest, CameraPluginProbeFollowsThePluginFileAsItIsReplaced) {
  const CameraPluginProbe probe(folder_.path().wstring());
  EXPECT_FALSE(probe.IsNew()) << "missing";
  CopyFromImage(kCameraPluginFile);
  EXPECT_TRUE(probe.IsNew()) << "the suite's new plug-in";
  // A different binary under the plug-in's name, at the same path, carries a lower version; the
  // probe must notice the change instead of reusing its earlier true.
  CopyFromImage(L"Qorlattice.dll", kCameraPluginFile);
  EXPECT_FALSE(probe.IsNew()) << "replaced by an older one";
  fs::remove(folder_.path() / kCameraPluginFile);
  EXPECT_FALSE(probe.IsNew()) << "removed";
  CopyFromImage(kCameraPluginFile);
  EXPECT_TRUE(probe.IsNew()) << "the new one put back";
}

TEST_F(ProtectionStateServiceTest, CameraWithoutTheNewPluginFollowsTheSuiteSettings) {
  ProtectionStateService& service = Service();
  EXPECT_EQ(kProtectionOff, service.RawState(kCameraProtection)) << "missing reads as off";
  // Only 7 reads as on; 6, 0, 1 and 8 read as off, so no single bit of the value decides the
  // state.
  for (DWORD settings : {7u, 6u, 0u, 1u, 8u}) {
    ASSERT_TRUE(WriteMachineDword(kSentinelKey, L"CmrSettings", settings));
    EXPECT_EQ(settings == 7 ? kProtectionOn : kProtectionOff, service.RawState(kCameraProtection)) << settings;
  }

  // With no plug-in, switching on writes 7 and switching off writes 6, the same values read back
  // as on and off; each successful switch is announced once, giving 2 at the end.
  EXPECT_EQ(1, service.Switch(kCameraProtection, true));
  EXPECT_EQ(7u, Sentinel(L"CmrSettings"));
  EXPECT_EQ(1u, Sentinel(L"CmrFirst")) << "the first switch marks camera protection as met";
  EXPECT_EQ(1, service.Switch(kCameraProtection, false));
  EXPECT_EQ(6u, Sentinel(L"CmrSettings"));
  // InitSettings would write 2, as the next test shows, but leaves the 1 the first switch wrote.
  service.InitSettings();
  EXPECT_EQ(1u, Sentinel(L"CmrFirst")) << "written only while it reads 0";
  EXPECT_EQ(2, announcements_);
}

TEST_F(ProtectionStateServiceTest, TheMainWindowMarksCameraProtectionOnlyWhileUnmarked) {
  // On a fresh registry InitSettings marks CmrFirst with 2; the switch after it leaves that mark
  // unchanged.
  Service().InitSettings();
  EXPECT_EQ(2u, Sentinel(L"CmrFirst"));
  ASSERT_EQ(1, service_->Switch(kCameraProtection, true));
  EXPECT_EQ(2u, Sentinel(L"CmrFirst"));
}

TEST_F(ProtectionStateServiceTest, OnWow64TheCameraNeedsTheNewPlugin) {
  CopyLibraries();
  // An older plug-in: any image binary of the suite's own version 1.0.0.1.
  CopyFromImage(L"Qorlattice.dll", kCameraPluginFile);
  // Wow64 with an older plug-in: the camera reads unsupported, switching fails without writing
  // either value, and the built rows leave the camera out.
  ProtectionStateService& service = Service(true);
  EXPECT_EQ(kProtectionUnsupported, service.RawState(kCameraProtection));
  EXPECT_EQ(0, service.Switch(kCameraProtection, true));
  EXPECT_EQ(0u, Sentinel(L"CmrSettings"));
  EXPECT_EQ(0u, Sentinel(L"CmrFirst"));
  std::vector<int> kinds;
  // Collects row kinds in order; with the camera unsupported only the network and LAN rows remain.
  for (const auto& item : BuildGuardStateItems(service, nullptr)) kinds.push_back(item->kind());
  EXPECT_EQ((std::vector<int>{kNetworkProtection, kLanProtection}), kinds);

  // Copied under its own name while the same service is kept, so the service must find the file
  // without being rebuilt.
  CopyFromImage(L"Qorsafecamera.nmx");
  EXPECT_EQ(kProtectionOff, service.RawState(kCameraProtection)) << "the plug-in is looked at anew";
  EXPECT_EQ(1, service.Switch(kCameraProtection, true));
  EXPECT_EQ(kProtectionOn, service.RawState(kCameraProtection));
  EXPECT_EQ(0u, Sentinel(L"CmrSettings")) << "the new plug-in keeps its own state";
  // Three rows now, the camera second; only the camera row carries a settings link, in the styled
  // form checked, and the network row has none.
  const auto items = BuildGuardStateItems(service, nullptr);
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ(L"[.]color=rgb(0,102,153)[/.]防护设置", items[1]->settingsLinkText());
  EXPECT_TRUE(items[0]->settingsLinkText().empty());
}

TEST_F(ProtectionStateServiceTest, LanRowNeedsTheWebProtectionLibraryToSupportIt) {
  // Only the first library: the LAN reads unsupported and no LAN driver counts as installed.
  CopyFromImage(L"Qorbastion.dll");
  ProtectionStateService& service = Service();
  EXPECT_EQ(kProtectionUnsupported, service.RawState(kLanProtection)) << "no web-protection library";
  EXPECT_FALSE(service.IsLanDriverInstalled());

  // Adding the web-protection library to the same service makes the LAN supported and off; writing
  // 0 to the lattice contract's supported value makes it unsupported again, and the LAN row is
  // then dropped from the built items.
  CopyFromImage(L"Qorlattice.dll");
  EXPECT_EQ(kProtectionOff, service.RawState(kLanProtection));
  ASSERT_TRUE(WriteMachineDword(lattice::kLatticeKey, lattice::kSupportedValue, 0));
  EXPECT_EQ(kProtectionUnsupported, service.RawState(kLanProtection));
  for (const auto& item : BuildGuardStateItems(service, nullptr)) EXPECT_NE(kLanProtection, item->kind());
}

TEST_F(ProtectionStateServiceTest, ALanSwitchThatNeedsARestartAsksAndADeclineKeepsTheRequestedState) {
  CopyLibraries();
  ProtectionStateService& service = Service();
  // Declining asks once and restarts nothing, yet the switch counts as done: the LAN reads on and
  // its driver as installed.
  answer_ = IDCANCEL;
  EXPECT_EQ(1, service.Switch(kLanProtection, true));
  ASSERT_EQ(1u, questions_.size());
  EXPECT_EQ(L"局域网防护需重启计算机后才能生效，您是否需要\n现在就重启计算机？", questions_[0].text);
  EXPECT_EQ(L"QorVelamen", questions_[0].title);
  EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), questions_[0].style);
  EXPECT_EQ(0, restart_.restarts);
  EXPECT_TRUE(service.IsOn(kLanProtection));
  EXPECT_TRUE(service.IsLanDriverInstalled());

  // Once the driver is in, switching asks no more.
  EXPECT_EQ(1, service.Switch(kLanProtection, false));
  // Three successful switches in this test, hence three announcements, while the question count
  // stays at one.
  EXPECT_EQ(1, service.Switch(kLanProtection, true));
  EXPECT_EQ(1u, questions_.size());
  EXPECT_EQ(3, announcements_);
}

TEST_F(ProtectionStateServiceTest, AnAcceptedRestartRestartsOnce) {
  CopyLibraries();
  // IDOK accepts the question, so the service calls the restart hook exactly once.
  answer_ = IDOK;
  EXPECT_EQ(1, Service().Switch(kLanProtection, true));
  EXPECT_EQ(1, restart_.restarts);
}

TEST_F(ProtectionStateServiceTest, WithoutTheFireWallStateLibraryNetworkReadsOffUntilItArrives) {
  ProtectionStateService& service = Service();
  // With no libraries in the folder, the network reads off rather than unsupported, and both
  // switches fail but are still announced; an unknown kind such as 7 reads unsupported.
  EXPECT_EQ(kProtectionOff, service.RawState(kNetworkProtection));
  EXPECT_EQ(0, service.Switch(kNetworkProtection, true));
  EXPECT_EQ(0, service.Switch(kLanProtection, true));
  EXPECT_EQ(2, announcements_) << "failed switches are announced too";
  EXPECT_EQ(kProtectionUnsupported, service.RawState(7));

  // Libraries copied after construction stay unused until EnsureFireWallState is called; only then
  // does the network switch succeed.
  CopyLibraries();
  EXPECT_EQ(0, service.Switch(kNetworkProtection, true)) << "not looked for again by itself";
  service.EnsureFireWallState();
  EXPECT_EQ(1, service.Switch(kNetworkProtection, true));
  EXPECT_TRUE(service.IsOn(kNetworkProtection));
}

// The page's side of a row, recording what it is told.
class RecordingPage final : public IGuardStateItemCallback {
 public:
  // Appends each call as before(kind,on) or after(kind,on), with booleans printed as 0 or 1, and
  // returns allow so a test can veto the switch.
  bool BeforeSwitch(int kind, bool on) override {
    calls += L"before(" + std::to_wstring(kind) + L"," + std::to_wstring(on) + L") ";
    return allow;
  }
  void AfterSwitch(int kind, bool on) override {
    calls += L"after(" + std::to_wstring(kind) + L"," + std::to_wstring(on) + L") ";
  }
  bool allow = true;
  std::wstring calls;
};

TEST_F(ProtectionStateServiceTest, ARowSwitchesOnlyWhenThePageAllowsAndReportsTheStateReadAfterwards) {
  CopyLibraries();
  ProtectionStateService& service = Service();
  RecordingPage page;
  page.allow = false;
  // Row 0 of GuardStateRows is the network row (kind 0); row 2, used below, is the LAN row (kind
  // 4).
  const GuardStateRow& network = GuardStateRows()[0];
  // A declined click calls only BeforeSwitch, with the current state, off, and switches nothing.
  CGuardStateItem declined(network, service, &page);
  declined.OnSwitchClicked();
  EXPECT_EQ(L"before(0,0) ", page.calls);
  EXPECT_EQ(0, announcements_) << "a declined switch announces nothing";
  EXPECT_FALSE(service.IsOn(kNetworkProtection));

  // With no page the click does not switch either: nothing is announced.
  CGuardStateItem withoutPage(network, service, nullptr);
  withoutPage.OnSwitchClicked();
  EXPECT_EQ(0, announcements_);

  page.allow = true;
  page.calls.clear();
  // After an allowed click, AfterSwitch receives the state read after switching, on, and the row's
  // switch image follows that state.
  CGuardStateItem row(network, service, &page);
  EXPECT_STREQ(kSwitchOffImage, row.SwitchImage());
  row.OnSwitchClicked();
  EXPECT_EQ(L"before(0,0) after(0,1) ", page.calls);
  EXPECT_EQ(1, announcements_);
  EXPECT_STREQ(kSwitchOnImage, row.SwitchImage());

  // A switch that does not take: the page hears the state as it is.
  ASSERT_TRUE(WriteMachineDword(lattice::kLatticeKey, lattice::kSupportedValue, 0));
  page.calls.clear();
  // The LAN was made unsupported just before, so the switch does not take, and AfterSwitch reports
  // 0, the same as BeforeSwitch.
  CGuardStateItem lan(GuardStateRows()[2], service, &page);
  lan.OnSwitchClicked();
  EXPECT_EQ(L"before(4,0) after(4,0) ", page.calls);
}

}  // namespace
}  // namespace velamen
