// The privacy-check page end to end: the main window with the program's
// pages, drawn by the built UI host from the skin in the suite image. The
// scans run the real privacy check over scratch folders and a URL history in
// memory; idle protection is the test's, or the suite image's protection
// libraries on a scratch registry. Usage reports are read back from the
// outbox the utility library writes.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "antitrack/AntiTrackConfig.h"
#include "app/MainDlg.h"
#include "common/RegistryValues.h"
#include "examine/ExamineItem.h"
#include "fileprotect/FilePrivacyEngine.h"
#include "guard/ProtectionStateService.h"
#include "privacycheck/ExaminePage.h"
#include "privacycheck/PrivacyCheckMgr.h"
#include "examine/ScanGroups.h"
#include "suite/qorlattice/LatticeContract.h"
#include "suitelink/SuiteMessages.h"
#include "suitelink/UsageReporter.h"
#include "tests/clean/FileTraceFixture.h"
#include "tests/clean/InMemoryUrlHistory.h"
#include "tests/mainwindow/PageHost.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RealInput.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/ui/Screenshot.h"
#include "ui/MessageLoop.h"
#include "ui/ResourceManager.h"
#include "ui/SkinPaths.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kRunTimeoutMs = 20000;
constexpr wchar_t kFireWallKey[] = L"SOFTWARE\\QorSafe\\Qorbastion";
constexpr int kIdleItemId = 15;
constexpr int kTempItemId = 8;
constexpr int kBrowserItemId = 9;

// Idle protection shared by the page's switch and the manager's item. A
// held gate makes the item's calls wait on the worker until the test opens
// it, so that a run can be looked at, or stopped, in its middle.
struct IdleGate {
  std::atomic<bool> on{true};
  std::atomic<bool> held{false};
  ScopedHandle entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  ScopedHandle open{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

class TestIdleProtection final : public IIdleProtection {
 public:
  TestIdleProtection(IdleGate& gate, bool gated) : gate_(gate), gated_(gated) {}
  bool IsOn() override {
    Pass();
    return gate_.on;
  }
  bool Switch(bool on) override {
    Pass();
    gate_.on = on;
    return true;
  }

 private:
  void Pass() {
    if (!gated_ || !gate_.held) return;
    ::SetEvent(gate_.entered.get());
    ::WaitForSingleObject(gate_.open.get(), kRunTimeoutMs);
  }
  IdleGate& gate_;
  const bool gated_;
};

ScopedModule PlainLoad(const std::wstring& path) {
  return ScopedModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

struct Report {
  std::string value;
  std::string detail;  // empty when the record has none
  bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << "{" << report.value << ", " << report.detail << "}";
}

// Group id and item ids of every group, in list order.
using Listing = std::vector<std::pair<LONG, std::vector<int>>>;

class ExaminePageTest : public test::FileTraceFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", data_.path().wstring().c_str()));
    image_ = test::SuiteImageFolder();
    ASSERT_FALSE(image_.empty());
    ASSERT_TRUE(test::BindImageUiHost(&automation_));
    ASSERT_TRUE(UsageReporter::Instance().Start(image_ + L"\\Dureviv.dll", L"1.0.0.0", &PlainLoad));
    urls_ = {};
  }

  void TearDown() override {
    dialog_.reset();
    PublishProcessUiRoot(nullptr);
    UsageReporter::Instance().Stop();
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
  }

  // The file-privacy plug-in in a scratch suite folder, the intrusion
  // protections in the suite image's, all on the scratch registry.
  void InstallProtections() {
    fs::create_directories(suite_.path() / L"sentinel");
    for (const wchar_t* file : {L"sentinel\\cindral.dll", L"sentinel\\Reririd.exe", L"sentinel\\Qorcindral.sys"}) {
      suite_.WriteFile(file, "x");
    }
    fs::copy_file(fs::path(image_) / L"sentinel" / L"FilePrivacy.nmx", suite_.path() / L"sentinel" / L"FilePrivacy.nmx",
                  fs::copy_options::skip_existing);
    filePrivacy_ = std::make_unique<FilePrivacyEngine>(
        FilePrivacyEnvironment{suite_.path().wstring(), FilePrivacyPlatform{}, &PlainLoad});
    ProtectionStateEnvironment states;
    states.programFolder = image_ + L"\\sentinel";
    states.loadCheckedLibrary = &PlainLoad;
    states.loadTrustedLibrary = &PlainLoad;
    states.announce = [] {};
    service_ = std::make_unique<ProtectionStateService>(std::move(states));
  }

  // Opens the main window on the privacy-check page. `pageIdle`: the
  // switch's protection; the test's idle gate when null.
  void OpenPage(std::shared_ptr<IIdleProtection> pageIdle = nullptr) {
    ExaminePageEnvironment environment;
    environment.makeManager = [this] {
      auto history = std::make_unique<test::InMemoryUrlHistory>(urls_);
      history_ = history.get();
      return MakePrivacyCheckMgr(
          {std::make_unique<TestIdleProtection>(idle_, true), Environment(), std::move(history)});
    };
    environment.idleProtection = pageIdle ? pageIdle : std::make_shared<TestIdleProtection>(idle_, false);
    environment.readSummary = [this] {
      return filePrivacy_ ? ReadProtectionSummary(antiTrack_, *filePrivacy_, service_.get()) : ProtectionSummary{};
    };
    environment.suiteFolder = image_;
    dialog_ = std::make_unique<CMainDlg>(test::MainWindowWithPage(
        kExamineIndex, [this, environment](ISkinRoot* uiRoot, HBITMAP tabIcon, const std::wstring& folder) {
          return page_ = new CExaminePage(uiRoot, tabIcon, folder, environment);
        }));
    ASSERT_NE(dialog_->Create(loop_), nullptr);
    ASSERT_EQ(dialog_->functions()->current(), kExamineIndex);
    ASSERT_TRUE(page_->IsCreated());
  }

  HWND window() const { return dialog_->window(); }

  ComPtr<IElementSnapshot> Snapshot() {
    ComPtr<IElementSnapshot> snapshot;
    automation_->Snapshot(window(), snapshot.Put());
    return snapshot;
  }
  // The text or the image key of the element as set.
  std::wstring Property(LONG id, UINT (__stdcall IElementSnapshot::*read)(UINT, LPWSTR, UINT)) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    wchar_t value[256] = {};
    if (index >= 0) (snapshot.Get()->*read)(static_cast<UINT>(index), value, ARRAYSIZE(value));
    return value;
  }
  std::wstring Text(LONG id) { return Property(id, &IElementSnapshot::GetText); }
  std::wstring Image(LONG id) { return Property(id, &IElementSnapshot::GetImage); }
  bool Shown(LONG id) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    const LONG index = snapshot ? snapshot->FindById(id) : -1;
    SkinElementInfo info{};
    return index >= 0 && snapshot->GetInfo(static_cast<UINT>(index), &info) && info.shown;
  }

  // Where the `nth` shown element with the id is on the screen; empty when
  // there is none.
  RECT ScreenRect(LONG id, UINT nth = 0) {
    ComPtr<IElementSnapshot> snapshot = Snapshot();
    for (UINT i = 0; snapshot && i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      if (snapshot->GetInfo(i, &info) && info.id == id && info.shown && nth-- == 0) return info.screenRect;
    }
    return {};
  }

  void Click(LONG id) {
    ASSERT_TRUE(SUCCEEDED(automation_->ClickById(window(), id))) << id << " is not shown";
    test::PumpFor(50);
  }

  // Scans from the start view and waits for the result view.
  void Scan() {
    ASSERT_EQ(page_->state(), ExamineState::kStart);
    Click(kExamineScanId);
    ASSERT_TRUE(test::PumpUntil([&] { return page_->state() == ExamineState::kScanning; }, kRunTimeoutMs));
    ASSERT_TRUE(test::PumpUntil([&] { return Shown(kExamineBackClearId); }, kRunTimeoutMs));
  }

  Listing ListedItems() const {
    Listing listing;
    const CScanList* list = page_->list();
    for (size_t g = 0; g < list->GetGroupCount(); ++g) {
      const CScanListGroup* group = list->GetGroup(g);
      std::vector<int> ids;
      for (size_t r = 0; r < group->GetRowCount(); ++r) ids.push_back(group->GetRow(r)->item().GetId());
      listing.emplace_back(group->id(), ids);
    }
    return listing;
  }

  // The reports since the last call; the reporter is started again for later ones.
  std::vector<Report> Reports() {
    EXPECT_TRUE(UsageReporter::Instance().Stop());
    std::vector<Report> reports;
    std::ifstream file(data_.path() / L"QorSafe" / L"usage-outbox.jsonl", std::ios::binary);
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    for (std::string line; std::getline(file, line);) {
      Json::Value record;
      std::string error;
      EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &record, &error)) << error;
      const Json::Value& fields = record["fields"];
      EXPECT_EQ("privacy", fields["a"].asString());
      reports.push_back({fields["b"].asString(), fields["d"].asString()});
    }
    EXPECT_TRUE(UsageReporter::Instance().Start(image_ + L"\\Dureviv.dll", L"1.0.0.0", &PlainLoad));
    reports.erase(reports.begin(),
                  reports.begin() + static_cast<std::ptrdiff_t>(std::min(reportsRead_, reports.size())));
    reportsRead_ += reports.size();
    return reports;
  }
  // The reports with the value.
  std::vector<Report> Reports(const std::string& value) {
    std::vector<Report> matching;
    for (const Report& report : Reports()) {
      if (report.value == value) matching.push_back(report);
    }
    return matching;
  }

  void SaveScreenshot(const wchar_t* name) {
    RECT frame{};
    ::GetWindowRect(window(), &frame);
    ::SetCursorPos(frame.right - 24, frame.bottom - 24);
    test::PumpFor(800);
    test::SaveWindowScreenshot(window(), name);
  }

  // Holds the next call of the manager's idle item until Release.
  void HoldIdleItem() {
    ::ResetEvent(idle_.entered.get());
    ::ResetEvent(idle_.open.get());
    idle_.held = true;
  }
  bool AwaitHeld() {
    return test::PumpUntil([&] { return ::WaitForSingleObject(idle_.entered.get(), 0) == WAIT_OBJECT_0; },
                           kRunTimeoutMs);
  }
  void Release() {
    idle_.held = false;
    ::SetEvent(idle_.open.get());
  }

  test::ScratchRegistry registry_;
  test::ScratchFolder data_;
  test::ScratchFolder suite_;
  std::wstring image_;
  ComPtr<ISkinAutomation> automation_;
  IdleGate idle_;
  std::vector<std::wstring> urls_;
  size_t reportsRead_ = 0;
  test::InMemoryUrlHistory* history_ = nullptr;  // owned by the page's manager
  AntiTrackConfig antiTrack_{10};
  // After the suite folder their libraries lie in.
  std::unique_ptr<FilePrivacyEngine> filePrivacy_;
  std::unique_ptr<ProtectionStateService> service_;
  MessageLoop loop_;
  CExaminePage* page_ = nullptr;  // owned by the main window's pages
  std::unique_ptr<CMainDlg> dialog_;
};

TEST_F(ExaminePageTest, ReportsTheProtectionSummaryWhenBuiltAndEachShowing) {
  const struct {
    const char* label;
    bool engineLoaded;
    const char* summary;
  } cases[] = {
      {"engine loaded", true, "tracing:1|pw:1|filep:0|hack:1|cam:0|net:-1"},
      {"engine not loaded", false, "tracing:1|pw:0|filep:0|hack:1|cam:0|net:-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    InstallProtections();
    ASSERT_TRUE(antiTrack_.SetCloudFlag(255));
    ASSERT_TRUE(antiTrack_.SetState(1, true));
    ASSERT_TRUE(filePrivacy_->Load());
    ASSERT_TRUE(filePrivacy_->SetAccountProtection(true));
    filePrivacy_->SetFileProtection(false);
    ASSERT_TRUE(WriteMachineDword(kFireWallKey, L"NetProtection", 0));
    ASSERT_TRUE(WriteMachineDword(kFireWallKey, L"CameraProtection", 1));
    ASSERT_TRUE(WriteMachineDword(lattice::kLatticeKey, lattice::kSupportedValue, 0));
    if (!c.engineLoaded) {
      // The switches stay as set; this engine has not loaded the plug-in.
      filePrivacy_ = std::make_unique<FilePrivacyEngine>(
          FilePrivacyEnvironment{suite_.path().wstring(), FilePrivacyPlatform{}, &PlainLoad});
    }
    OpenPage();
    EXPECT_EQ(Reports(), (std::vector<Report>{{"main", c.summary}, {"tab_main", ""}}));

    dialog_->functions()->SwitchTo(kPrivacyGuardIndex);
    dialog_->functions()->SwitchTo(kExamineIndex);
    EXPECT_EQ(Reports("tab_main").size(), 1u) << "every showing is reported";
    dialog_.reset();
    filePrivacy_.reset();
    service_.reset();
  }
}

TEST_F(ExaminePageTest, AScanListsEachItemByItsRiskAndReportsWhetherAnImportantOneWasFound) {
  const struct {
    const char* label;
    bool tempFile;
    Listing listing;
    const char* important;
    const wchar_t* shot;
  } cases[] = {
      {"optional traces only",
       false,
       {{kSafeGroup, {15, 6, 8, 7, 5}}, {kOptionalGroup, {kBrowserItemId}}},
       "0",
       L"examine-page-result-optional"},
      {"with temporary files",
       true,
       {{kSafeGroup, {15, 6, 7, 5}}, {kFixGroup, {kTempItemId}}, {kOptionalGroup, {kBrowserItemId}}},
       "1",
       L"examine-page-result"},
  };
  urls_ = {L"http://a.example/"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.tempFile) Write(L"temp\\a.tmp", "1");
    if (!dialog_) OpenPage();
    SaveScreenshot(L"examine-page-start");
    Reports();
    Scan();
    EXPECT_EQ(c.listing, ListedItems());
    EXPECT_EQ(Reports(), (std::vector<Report>{{"main_scan", ""}, {"main_scan_done", c.important}}));
    EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_RESULT_TITLE");
    EXPECT_EQ(Text(kExamineDescriptionId),
              L"共检查 6 项，其中 " + std::to_wstring(c.tempFile ? 2 : 1) + L" 项存在隐私风险");
    EXPECT_EQ(Image(kExamineIconId), L"IDI_TOP_SCAN_RST_ERROR");
    EXPECT_TRUE(Shown(kExamineFixPanelId));
    EXPECT_TRUE(page_->list()->IsEnabled());
    EXPECT_FALSE(Shown(kExamineProgressPanelId));
    EXPECT_FALSE(Shown(kExamineStopId));
    SaveScreenshot(c.shot);

    // Back clears the list and shows the start view again.
    Click(kExamineBackClearId);
    EXPECT_EQ(page_->state(), ExamineState::kStart);
    EXPECT_EQ(page_->list()->GetRowCount(), 0u);
    EXPECT_TRUE(Shown(kExamineStartViewId));
    EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_TITLE");
  }
}

TEST_F(ExaminePageTest, AScanThatFindsNothingSaysSoAndOffersNoFix) {
  OpenPage();
  Scan();
  EXPECT_EQ(ListedItems(), (Listing{{kSafeGroup, {15, 6, 8, 7, 5, 9}}}));
  EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_NO_RESULT_TITLE");
  EXPECT_EQ(Text(kExamineDescriptionId), L"未发现隐私风险，建议定期进行隐私体检");
  EXPECT_EQ(Image(kExamineIconId), L"IDI_TOP_SCAN_RST_OK");
  EXPECT_FALSE(Shown(kExamineFixPanelId));
  EXPECT_EQ(Reports("main_scan_done"), (std::vector<Report>{{"main_scan_done", "0"}}));
  SaveScreenshot(L"examine-page-no-result");

  // A fix click with nothing to fix starts nothing.
  page_->OnSiteEvent(WM_COMMAND, kExamineFixId, 0, nullptr);
  EXPECT_NE(page_->state(), ExamineState::kFixing);
  EXPECT_TRUE(Reports("main_fix").empty());
}

TEST_F(ExaminePageTest, AFixRemovesTheCheckedRisksAndKeepsTheUncheckedOnes) {
  Write(L"temp\\a.tmp", "1");
  urls_ = {L"http://a.example/"};
  idle_.on = false;
  OpenPage();
  Scan();
  ASSERT_EQ(page_->manager()->CountRisky(), 3);
  ASSERT_EQ(page_->manager()->CountCheckedRisky(), 2) << "idle protection and temporary files";
  Reports();

  // The fix is held at its first item, idle protection, to look at it.
  HoldIdleItem();
  Click(kExamineFixId);
  ASSERT_TRUE(AwaitHeld());
  EXPECT_EQ(page_->state(), ExamineState::kFixing);
  EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_FIX_TITLE");
  EXPECT_EQ(Text(kExamineDescriptionId), L"共发现 3 项风险，正在修复选中的 2 项");
  EXPECT_FALSE(Shown(kExamineFixPanelId));
  EXPECT_FALSE(page_->list()->IsEnabled());
  EXPECT_TRUE(page_->list()->FindRow(page_->manager()->FindItem(kIdleItemId))->IsWorking());
  SaveScreenshot(L"examine-page-fixing");
  Release();

  ASSERT_TRUE(test::PumpUntil([&] { return page_->state() == ExamineState::kFixDone; }, kRunTimeoutMs));
  EXPECT_TRUE(idle_.on);
  EXPECT_FALSE(Exists(L"temp\\a.tmp"));
  EXPECT_EQ(history_->urls, std::vector<std::wstring>{L"http://a.example/"}) << "browser privacy was unchecked";
  EXPECT_EQ(Text(kExamineDescriptionId), L"共发现 3 项风险，已修复 2 项");
  EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_RESULT_TITLE") << "a risk is left";
  EXPECT_TRUE(Shown(kExamineFixPanelId));
  EXPECT_TRUE(Shown(kExamineBackId));
  EXPECT_TRUE(page_->list()->IsEnabled());
  EXPECT_EQ(Reports(), (std::vector<Report>{{"main_fix", ""}}));
  SaveScreenshot(L"examine-page-fixed");

  Click(kExamineBackId);
  EXPECT_EQ(page_->state(), ExamineState::kStart);
}

// Real X input where a person's click meets the layout: the scan button and
// a check box in a row of the list, which must be where they are drawn.
TEST_F(ExaminePageTest, RealClicksScanAndChooseAnOptionalTraceToFix) {
  Write(L"temp\\a.tmp", "1");
  urls_ = {L"http://a.example/"};
  OpenPage();
  ::SetForegroundWindow(window());
  test::PumpFor(300);
  ASSERT_TRUE(test::RealClickAt(test::CentreOf(ScreenRect(kExamineScanId))));
  ASSERT_TRUE(test::PumpUntil([&] { return Shown(kExamineBackClearId); }, kRunTimeoutMs));
  IExamineItem* browser = page_->manager()->FindItem(kBrowserItemId);
  ASSERT_FALSE(browser->IsChecked());

  // The check boxes shown: temporary files', then browser privacy's.
  const RECT box = ScreenRect(kScanRowCheckId, 1);
  ASSERT_GT(box.right, 0);
  ASSERT_TRUE(test::RealClickAt(test::CentreOf(box)));
  ASSERT_TRUE(test::PumpUntil([&] { return browser->IsChecked(); }, 5000));
  SaveScreenshot(L"examine-page-optional-chosen");

  Click(kExamineFixId);
  ASSERT_TRUE(test::PumpUntil([&] { return page_->state() == ExamineState::kFixDone; }, kRunTimeoutMs));
  EXPECT_TRUE(history_->urls.empty());
  EXPECT_FALSE(Exists(L"temp\\a.tmp"));
  EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_NO_RESULT_TITLE");
  EXPECT_EQ(Text(kExamineDescriptionId), L"共发现 2 项风险，已修复 2 项");
  EXPECT_FALSE(Shown(kExamineFixPanelId));
}

TEST_F(ExaminePageTest, ARowsPopupFixesItsItemAtOnce) {
  idle_.on = false;
  OpenPage();
  Scan();
  ASSERT_EQ(ListedItems().front(), (std::pair<LONG, std::vector<int>>{kFixGroup, {kIdleItemId}}));
  ASSERT_TRUE(Shown(kExamineFixPanelId));

  // The first action shown is idle protection's "立即开启".
  Click(kScanRowActionId);
  ASSERT_TRUE(Shown(kExaminePopupId));
  EXPECT_EQ(Text(kExaminePopupNameId), L"闲时防护");
  EXPECT_EQ(Image(kExaminePopupActionId), L"IDI_BTN_OFF");
  SaveScreenshot(L"examine-page-popup");

  Click(kExaminePopupActionId);
  EXPECT_TRUE(idle_.on);
  EXPECT_FALSE(Shown(kExaminePopupId));
  EXPECT_EQ(Image(kExaminePopupActionId), L"IDI_BTN_ON");
  EXPECT_FALSE(page_->manager()->FindItem(kIdleItemId)->NeedsFix());
  EXPECT_FALSE(Shown(kExamineFixPanelId)) << "nothing is left to fix";
}

TEST_F(ExaminePageTest, StopEndsAScanInItsMiddle) {
  Write(L"temp\\a.tmp", "1");
  OpenPage();
  HoldIdleItem();
  Click(kExamineScanId);
  ASSERT_TRUE(AwaitHeld());
  EXPECT_EQ(page_->state(), ExamineState::kScanning);
  EXPECT_EQ(Text(kExamineDescriptionId), L"正在检查：闲时防护");
  EXPECT_TRUE(Shown(kExamineProgressPanelId));
  // The bar creeps to the end of the first item's share, 100 / 6, and waits
  // there; its label follows it.
  EXPECT_TRUE(test::PumpUntil([&] { return Text(kExaminePercentId) == L"16%"; }, kRunTimeoutMs));
  EXPECT_TRUE(Shown(kExamineStopId));
  EXPECT_FALSE(Shown(kExamineScanId));
  EXPECT_FALSE(page_->list()->IsEnabled());
  SaveScreenshot(L"examine-page-scanning");

  Click(kExamineStopId);
  Release();
  ASSERT_TRUE(test::PumpUntil([&] { return Shown(kExamineBackClearId); }, kRunTimeoutMs));
  EXPECT_EQ(ListedItems(), (Listing{{kSafeGroup, {kIdleItemId}}})) << "nothing after the stop was scanned";
  EXPECT_EQ(Text(kExamineTitleId), L"IDS_PROTECT_SCAN_NO_RESULT_TITLE");
  EXPECT_FALSE(Shown(kExamineStopId));
  EXPECT_EQ(Reports("main_scan_done"), (std::vector<Report>{{"main_scan_done", "0"}}));
  SaveScreenshot(L"examine-page-stopped");

  // The next scan runs in full.
  Click(kExamineBackClearId);
  Scan();
  EXPECT_EQ(page_->list()->GetRowCount(), 6u);
}

// What this thread takes from its queue, while a test listens.
std::vector<MSG>* gPosted = nullptr;

LRESULT CALLBACK RecordPosted(int code, WPARAM remove, LPARAM message) {
  if (code >= 0 && remove == PM_REMOVE && gPosted != nullptr) gPosted->push_back(*reinterpret_cast<MSG*>(message));
  return ::CallNextHookEx(nullptr, code, remove, message);
}

// The switch over the suite image's protection libraries: it turns account,
// file and network protection on or off together and tells the main window.
TEST_F(ExaminePageTest, TheIdleSwitchSwitchesTheProtectionsAndAnnouncesIt) {
  InstallProtections();
  OpenPage(std::make_shared<IdleProtection>(*filePrivacy_, *service_));
  EXPECT_EQ(Text(kExamineIdleStatusId), L"未开启");
  EXPECT_EQ(Image(kExamineIdleSwitchId), L"IDI_BTN_OFF");
  ASSERT_TRUE(filePrivacy_->IsLoaded()) << "the switch's state loads the plug-in";

  std::vector<MSG> seen;
  gPosted = &seen;
  HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &RecordPosted, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const auto announced = [&] {
    size_t count = 0;
    for (const MSG& message : seen) count += message.hwnd == window() && message.message == ProtectStateChangeMessage();
    return count;
  };

  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    const size_t before = announced();
    Click(kExamineIdleSwitchId);
    test::PumpUntil([&] { return announced() > before; }, 5000);
    EXPECT_EQ(announced(), before + 1);
    EXPECT_EQ(filePrivacy_->IsAccountProtectionOn(), on);
    EXPECT_EQ(filePrivacy_->IsFileProtectionOn(), on);
    EXPECT_EQ(service_->IsOn(kNetworkProtection), on);
    EXPECT_EQ(Text(kExamineIdleStatusId), on ? L"已开启" : L"未开启");
    EXPECT_EQ(Image(kExamineIdleSwitchId), on ? L"IDI_BTN_ON" : L"IDI_BTN_OFF");
    if (on) SaveScreenshot(L"examine-page-idle-on");
  }
  ::UnhookWindowsHookEx(hook);
  gPosted = nullptr;
}

}  // namespace
}  // namespace velamen
