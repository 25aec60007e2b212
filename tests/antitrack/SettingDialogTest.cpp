// The anti-tracking window and the add-site dialog end to end: the UI host
// from the suite image draws the skin's own layouts; the stores are the real
// ones on a scratch registry, the browsers and the log what each test says.
// A second thread acts as the user: it reads the windows through the
// automation snapshot and clicks through automation exactly as the mouse
// does; messages the dialogs raise are recorded instead of shown.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "antitrack/AntiTrackConfig.h"
#include "antitrack/AntiTrackSettingDlg.h"
#include "common/UniqueHandle.h"
#include "tests/mainwindow/TestSkin.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/Screenshot.h"
#include "ui/SkinModalDialog.h"
#include "ui/SkinPaths.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

// Bound for every polling wait below; at 20 ms a poll that is up to 250 tries.
constexpr DWORD kWaitMs = 5000;

// One call to the environment's ask hook: the message text, its caption and the message-box style
// flags.
struct Asked {
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// One shown element of a snapshot.
struct Shown {
  // Ids repeat across rows of a list, so several elements can share one id.
  LONG id = 0;
  std::wstring kind;
  std::wstring text;
  std::wstring image;
  std::wstring path;
  // -1 is also what View::Check reports for an id that is not shown.
  LONG check = -1;
  DWORD style = 0;
};

// Elements in snapshot order; lookups are linear scans by id, and All keeps every match in that
// order, which is how the tests read whole lists.
struct View {
  std::vector<Shown> elements;

  std::vector<const Shown*> All(LONG id) const {
    std::vector<const Shown*> found;
    for (const Shown& shown : elements) {
      if (shown.id == id) found.push_back(&shown);
    }
    return found;
  }
  std::vector<std::wstring> Texts(LONG id) const {
    std::vector<std::wstring> texts;
    for (const Shown* shown : All(id)) texts.push_back(shown->text);
    return texts;
  }
  const Shown* First(LONG id) const {
    const std::vector<const Shown*> all = All(id);
    return all.empty() ? nullptr : all.front();
  }
  // An id that is not shown yields a placeholder text, so an equality assertion fails with a
  // readable value instead of dereferencing null.
  std::wstring Text(LONG id) const { return First(id) ? First(id)->text : L"(not shown)"; }
  LONG Check(LONG id) const { return First(id) ? First(id)->check : -1; }
  // False for an id that is not shown, so only a shown, disabled element counts.
  bool Disabled(LONG id) const { return First(id) && (First(id)->style & kSkinStyleDisabled) != 0; }
};

// The user: reads and clicks a window of this process from another thread.
class User {
 public:
  explicit User(ISkinAutomation* automation) : automation_(automation) {}

  // The visible window of the skinned class with the title, waited for.
  HWND WaitWindow(const wchar_t* title) const {
    // Polls up to 400 times 25 ms, about ten seconds, and requires visibility because the window
    // can exist before it is shown.
    for (int i = 0; i < 400; ++i, ::Sleep(25)) {
      const HWND window = test::FindOwnWindow(kSkinDialogClass, title);
      if (window != nullptr && ::IsWindowVisible(window)) return window;
    }
    return nullptr;
  }

  // Returns an empty view when the snapshot fails; hidden elements are skipped, so a panel that is
  // not selected contributes nothing to the view.
  View Take(HWND window) const {
    View view;
    ComPtr<IElementSnapshot> snapshot;
    if (FAILED(automation_->Snapshot(window, snapshot.Put()))) return view;
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      if (!snapshot->GetInfo(i, &info) || !info.shown) continue;
      wchar_t buffer[512] = {};
      Shown shown;
      shown.id = info.id;
      shown.check = info.check;
      shown.style = info.style;
      snapshot->GetKind(i, buffer, ARRAYSIZE(buffer));
      shown.kind = buffer;
      snapshot->GetText(i, buffer, ARRAYSIZE(buffer));
      shown.text = buffer;
      snapshot->GetImage(i, buffer, ARRAYSIZE(buffer));
      shown.image = buffer;
      snapshot->GetPath(i, buffer, ARRAYSIZE(buffer));
      shown.path = buffer;
      view.elements.push_back(std::move(shown));
    }
    return view;
  }

  // Waits until what the window shows passes `done`; the last view.
  View WaitFor(HWND window, const std::function<bool(const View&)>& done) const {
    View view = Take(window);
    // Takes one view and then up to kWaitMs / 20 more; the last view is returned even if `done`
    // never held, so the caller's assertions show what was actually on screen.
    for (int i = 0; i < static_cast<int>(kWaitMs / 20) && !done(view); ++i, ::Sleep(20)) view = Take(window);
    return view;
  }

  // Clicks the exact element through the path from an earlier snapshot, which picks one row among
  // elements sharing an id; ClickId only names the id.
  bool Click(HWND window, const Shown* element) const {
    return element != nullptr && SUCCEEDED(automation_->Click(window, element->path.c_str()));
  }
  bool ClickId(HWND window, LONG id) const { return SUCCEEDED(automation_->ClickById(window, id)); }

  // Selects a navigation item as a click on it does, and waits for its panel.
  View SelectTab(HWND window, int index, LONG panelElement) const {
    const View view = Take(window);
    int at = 0;
    for (const Shown& shown : view.elements) {
      // Short-circuit evaluation makes `at` count tab items only, so `index` 1 clicks the second
      // tab item in snapshot order; with too few tabs nothing is clicked and the wait below times
      // out.
      if (shown.kind == L"tabitem" && at++ == index) {
        Click(window, &shown);
        break;
      }
    }
    // The panel switch is not immediate, so this waits for an element that only the wanted panel
    // shows.
    return WaitFor(window, [&](const View& v) { return v.First(panelElement) != nullptr; });
  }

 private:
  ISkinAutomation* automation_;
};

class SettingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test's stores run against the scratch registry, so nothing a test writes reaches the
    // next one.
    ASSERT_TRUE(registry_.ok());
    image_ = test::SuiteImageFolder();
    ASSERT_FALSE(image_.empty());
    ASSERT_TRUE(test::LoadTestSkin(loader_, image_));
    // The dialog centres on its owner: a window in the top left corner.
    owner_.reset(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 700, 560, nullptr, nullptr,
                                   nullptr, nullptr));
    ASSERT_TRUE(owner_);
  }
  void TearDown() override { PublishProcessUiRoot(nullptr); }

  // Wires the dialog to fakes: browser states are copied from browsers_, installs are recorded and
  // reported successful, the log is days_ or null when unset, today is fixed so log headers are
  // stable, and questions are recorded and answered IDOK without showing a box.
  AntiTrackDialogEnvironment Environment() {
    AntiTrackDialogEnvironment environment;
    environment.config = &config_;
    environment.collectBrowserStates = [this](BrowserStateMap* states) { *states = browsers_; };
    environment.installExtension = [this](BrowserBit bit) {
      installs_.push_back(bit);
      return true;
    };
    environment.loadLog = [this]() -> const AntiTrackLogRead::DayTable* { return days_ ? &*days_ : nullptr; };
    environment.today = [] { return std::wstring(L"20231115"); };
    // The user thread polls askedCount_ while this runs on the dialogs' side, so the list is
    // guarded by the mutex and the count is atomic.
    environment.ask = [this](HWND, const wchar_t* text, const wchar_t* caption, UINT type) {
      const std::lock_guard lock(askedLock_);
      asked_.push_back({text, caption, type});
      ++askedCount_;
      return IDOK;
    };
    return environment;
  }

  // Runs the window modally; `act` runs meanwhile on a thread of its own
  // with the window and ends by closing it.
  void Run(const std::function<void(const User&, HWND)>& act) {
    // DoModal below blocks this thread in the dialog's message loop; the user thread is started
    // first and finds the window through WaitWindow.
    CAntiTrackSettingDlg dialog(loader_.root(), LayoutFolderFor(image_), Environment());
    bool acted = false;
    std::thread user([&] {
      const User person(loader_.automation());
      const HWND window = person.WaitWindow(kAntiTrackSettingTitle);
      if (window == nullptr) {
        ::PostMessageW(::GetActiveWindow(), WM_CLOSE, 0, 0);
        return;
      }
      act(person, window);
      // Written on the user thread and read only after join, which orders the two.
      acted = true;
      // Closes the window if `act` left it open; without this DoModal never returns and the join
      // hangs.
      if (::IsWindow(window)) person.ClickId(window, kAntiTrackCloseId);
    });
    const INT_PTR result = dialog.DoModal(owner_.get());
    user.join();
    EXPECT_TRUE(acted) << "the window never showed";
    // The close button ends the dialog with IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
  }

  // Waits until the dialogs asked `count` questions in all.
  bool WaitAsked(int count) const {
    // Reads the atomic count only; the list itself is read under the lock by AskedSoFar.
    for (int i = 0; i < static_cast<int>(kWaitMs / 20) && askedCount_ < count; ++i) ::Sleep(20);
    return askedCount_ >= count;
  }
  std::vector<Asked> AskedSoFar() {
    const std::lock_guard lock(askedLock_);
    return asked_;
  }

  test::ScratchRegistry registry_;
  skinhost::test::EngineLoader loader_;
  std::wstring image_;
  ScopedWindow owner_;
  AntiTrackConfig config_{10};
  BrowserStateMap browsers_;
  std::optional<AntiTrackLogRead::DayTable> days_;
  std::vector<BrowserBit> installs_;  // touched on the dialog's thread only
  std::mutex askedLock_;
  std::vector<Asked> asked_;
  std::atomic<int> askedCount_{0};
};

BrowserInfo Browser(bool found, ExtensionStatus status, bool enabled) {
  BrowserInfo info;
  info.found = found;
  info.status = status;
  info.enabled = enabled;
  return info;
}

// Five browsers are given but kYandex gets no row, so four switches are expected, in the order
// Chrome, Firefox, Edge, IE.
TEST_F(SettingDialogTest, BrowserRowsShowTheirStateAndAnOldExplorerOnlyWarns) {
  browsers_[kChrome] = Browser(true, kExtensionReady, false);
  browsers_[kYandex] = Browser(true, kExtensionReady, true);
  browsers_[kFirefox] = Browser(false, kExtensionUnknown, false);
  browsers_[kEdge] = Browser(true, kExtensionReady, true);
  browsers_[kInternetExplorer] = Browser(true, kExtensionUnsupported, false);
  View opened, afterWarning, afterChrome;
  Run([&](const User& user, HWND window) {
    // Rows appear after the dialog collects browser states, so the view is taken only once all
    // four switches are shown.
    opened = user.WaitFor(window, [](const View& v) { return v.All(kBrowserSwitchId).size() == 4; });
    test::SaveWindowScreenshot(window, L"antitrack-state");
    const std::vector<const Shown*> switches = opened.All(kBrowserSwitchId);
    // Too few rows: the act ends early, the window is still closed by Run and the expectations
    // below report what was seen.
    if (switches.size() != 4) return;
    // The last switch has an unsupported extension, so clicking it only asks the warning and
    // changes nothing.
    user.Click(window, switches[3]);  // IE
    // Waiting for the question before taking the view makes afterWarning show the state after the
    // click was handled.
    WaitAsked(1);
    afterWarning = user.Take(window);
    user.Click(window, switches[0]);  // Chrome
    // The first switch's extension is ready, so a click turns it on without an install.
    afterChrome = user.WaitFor(window, [](const View& v) {
      const std::vector<const Shown*> all = v.All(kBrowserSwitchId);
      return !all.empty() && all[0]->image == L"IDI_BTN_ON";
    });
  });

  EXPECT_EQ(opened.Texts(kBrowserNameId), (std::vector<std::wstring>{L"Chrome", L"FireFox", L"Edge", L"IE"}));
  EXPECT_EQ(opened.Texts(kBrowserStatusId),
            (std::vector<std::wstring>{L"该浏览器未启用防护", L"该浏览器未安装", L"该浏览器已启用防护", L"该浏览器未启用防护"}));
  std::vector<std::wstring> icons, images;
  for (const Shown* icon : opened.All(kBrowserIconId)) icons.push_back(icon->image);
  for (const Shown* button : opened.All(kBrowserSwitchId)) images.push_back(button->image);
  EXPECT_EQ(icons, (std::vector<std::wstring>{L"IDR_ICON_BROWSR_CHROME", L"IDR_ICON_BROWSR_FIREFOX",
                                              L"IDR_ICON_BROWSR_EDGE", L"IDR_ICON_BROWSR_IE"}));
  EXPECT_EQ(images, (std::vector<std::wstring>{L"IDI_BTN_OFF", L"IDI_BTN_OFF", L"IDI_BTN_ON", L"IDI_BTN_OFF"}));

  const std::vector<Asked> asked = AskedSoFar();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, L"当前IE版本太低，不能开启保护！请升级IE到8.0或者更高版本。");
  EXPECT_EQ(asked[0].caption, L"QorVelamen");
  EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  // The unsupported browser's switch stays off after its warning.
  EXPECT_EQ(afterWarning.All(kBrowserSwitchId).back()->image, L"IDI_BTN_OFF");

  // Chrome's extension is ready: the click switched it on in the store.
  EXPECT_EQ(afterChrome.Texts(kBrowserStatusId).front(), L"该浏览器已启用防护");
  // The store held no browser bits before, since the enabled flags in browsers_ never reach it;
  // after the click it holds exactly kChrome.
  EXPECT_EQ(config_.GetState(), kChrome);
  EXPECT_TRUE(installs_.empty());
}

// The fixed today of the environment makes only the last day today; the first two get the
// earlier-days header each.
TEST_F(SettingDialogTest, TheLogGroupsTodayAndEarlierDaysAndSumsEveryRow) {
  days_ = AntiTrackLogRead::DayTable{
      {L"20231112", {{L"ads.example", 3}, {L"pixel.example", 4}}},
      {L"20231114", {{L"ads.example", 10}}},
      {L"20231115", {{L"track.example", 100}, {L"metrics.example", 1}}},
  };
  View log;
  Run([&](const User& user, HWND window) {
    log = user.SelectTab(window, kProtectLogTab, kLogTotalId);
    test::SaveWindowScreenshot(window, L"antitrack-log");
  });
  EXPECT_EQ(log.Texts(kLogHeaderId), (std::vector<std::wstring>{L"以往", L"以往", L"今天"}));
  // Rows within a day come out in name order, not in the order written: metrics.example before
  // track.example.
  EXPECT_EQ(log.Texts(kLogTrackerId), (std::vector<std::wstring>{L"ads.example", L"pixel.example", L"ads.example",
                                                                  L"metrics.example", L"track.example"}));
  EXPECT_EQ(log.Texts(kLogCountId), (std::vector<std::wstring>{L"3", L"4", L"10", L"1", L"100"}));
  // 3 + 4 + 10 + 100 + 1 = 118.
  EXPECT_EQ(log.Text(kLogTotalId), L"已累计拦截 118 次跟踪");
  // The browser list belongs to another panel, and Take drops hidden elements, so its id finds
  // nothing.
  EXPECT_EQ(log.First(kBrowserListId), nullptr) << "the other panels are hidden";
}

TEST_F(SettingDialogTest, WithoutALogOnlyTheTotalShows) {
  View log;
  // days_ is left unset, so the environment's log hook returns null.
  Run([&](const User& user, HWND window) { log = user.SelectTab(window, kProtectLogTab, kLogTotalId); });
  EXPECT_TRUE(log.All(kLogHeaderId).empty());
  EXPECT_EQ(log.Text(kLogTotalId), L"已累计拦截 0 次跟踪");
}

// Types `typed` into the add dialog the window opened and confirms it.
HWND TypeAndConfirm(const User& user, const std::wstring& typed) {
  const HWND add = user.WaitWindow(kAddTrustUrlTitle);
  if (add == nullptr) return nullptr;
  // The UI host makes the input's window once the dialog is laid out.
  HWND edit = nullptr;
  // Polls up to 250 times 20 ms for the Edit child the UI host creates after layout.
  for (int i = 0; i < 250 && edit == nullptr; ++i, ::Sleep(20)) edit = ::FindWindowExW(add, nullptr, L"Edit", nullptr);
  ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  // WM_SETTEXT above sets the whole text at once, with no keystrokes.
  user.ClickId(add, kAddTrustUrlConfirmId);
  return add;
}

TEST_F(SettingDialogTest, AddedSitesKeepOnlyTheirHostAndLetterCaseMakesADifferentSite) {
  // A site already stored with a capital letter; the lower-case example.com typed later is a
  // different site.
  config_.AddTrustedSites({"Example.com"});
  const struct {
    const wchar_t* typed;
    const char* kept;
  } cases[] = {
      {L"https://h.example/", "https://h.example"},
      {L"https://h.example/a/b?c=1", "https://h.example"},  // no second row: the same site
      {L"/a/b", "/a/b"},
      {L"ftp://", "ftp://"},
      {L"host.example/path/more", "host.example"},
      {L"example.com/index.html", "example.com"},
  };
  View before, after;
  std::vector<bool> closed;
  Run([&](const User& user, HWND window) {
    before = user.SelectTab(window, kTrustedSitesTab, kTrustSelectAllId);
    for (const auto& c : cases) {
      // Counted before the click, so a question raised by this case shows as a new count.
      const int askedBefore = askedCount_;
      user.ClickId(window, kTrustAddId);
      const HWND add = TypeAndConfirm(user, c.typed);
      // The dialog either closes or says why it stays.
      bool gone = false;
      // Ends when the add dialog is gone, when it raised a question, or after five seconds.
      for (int i = 0; i < 250 && !gone && askedCount_ == askedBefore; ++i, ::Sleep(20)) gone = !::IsWindow(add);
      if (!gone) {
        // A dialog that stayed open is cancelled and waited for, so the next case opens a fresh
        // one.
        user.ClickId(add, kAddTrustUrlCancelId);
        for (int i = 0; i < 250 && ::IsWindow(add); ++i) ::Sleep(20);
      }
      closed.push_back(gone);
    }
    after = user.Take(window);
  });
  EXPECT_EQ(before.Texts(kTrustRowTextId), std::vector<std::wstring>{L"Example.com"});
  EXPECT_EQ(closed, (std::vector<bool>{true, false, true, true, true, true}));
  const std::vector<Asked> asked = AskedSoFar();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, L"要添加的网址已经存在，不能添加！");
  // The store returns its sites in byte order, so Example.com and example.com sit side by side.
  EXPECT_EQ(config_.GetTrustedSites(), (std::vector<std::string>{"/a/b", "Example.com", "example.com", "ftp://",
                                                                 "host.example", "https://h.example"}));
  // The new rows come after the list as it was read, unticked.
  EXPECT_EQ(after.Texts(kTrustRowTextId),
            (std::vector<std::wstring>{L"Example.com", L"https://h.example", L"/a/b", L"ftp://", L"host.example",
                                       L"example.com"}));
  // Every row, the old one and the new ones, is unticked.
  for (const Shown* check : after.All(kTrustRowCheckId)) EXPECT_EQ(check->check, kUnchecked);
}

TEST_F(SettingDialogTest, AnEmptySiteIsRefusedAndTheDialogStaysOpen) {
  bool inputFocused = false;
  bool stayedOpen = false;
  View withAddOpen;
  Run([&](const User& user, HWND window) {
    // The trusted-sites panel starts with no rows because nothing was added to the store.
    user.SelectTab(window, kTrustedSitesTab, kTrustSelectAllId);
    // Select-all over no rows goes back to unticked; clicks are handled in
    // order, so it is done once the add dialog shows.
    user.ClickId(window, kTrustSelectAllId);
    user.ClickId(window, kTrustAddId);
    const HWND add = user.WaitWindow(kAddTrustUrlTitle);
    withAddOpen = user.Take(window);
    GUITHREADINFO focus{};
    focus.cbSize = sizeof(focus);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(add, nullptr), &focus);
    // The add dialog's thread must have its Edit as the focus window, not merely any focus.
    inputFocused = focus.hwndFocus != nullptr && focus.hwndFocus == ::FindWindowExW(add, nullptr, L"Edit", nullptr);
    test::SaveWindowScreenshot(add, L"antitrack-add-site");
    user.ClickId(add, kAddTrustUrlConfirmId);
    WaitAsked(1);
    // The refusal must leave the add dialog both existing and visible.
    stayedOpen = ::IsWindow(add) && ::IsWindowVisible(add);
    // The add dialog shares the close button id with the main window.
    user.ClickId(add, kAntiTrackCloseId);
    for (int i = 0; i < 250 && ::IsWindow(add); ++i) ::Sleep(20);
  });
  EXPECT_EQ(withAddOpen.Check(kTrustSelectAllId), kUnchecked);
  EXPECT_TRUE(inputFocused) << "the user types at once";
  EXPECT_TRUE(stayedOpen);
  const std::vector<Asked> asked = AskedSoFar();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, L"信任的网址不能为空");
  EXPECT_EQ(asked[0].caption, L"QorVelamen");
  // The refused empty entry reaches nothing in the store.
  EXPECT_TRUE(config_.GetTrustedSites().empty());
}

TEST_F(SettingDialogTest, TicksDriveSelectAllAndRemoveTakesOnlyTheTickedSites) {
  // Three stored sites give three rows in this order, so indexes 0 to 2 name them.
  config_.AddTrustedSites({"a.example", "b.example", "c.example"});
  View opened, noneAsked, oneTicked, allTicked, allUnticked, removed;
  Run([&](const User& user, HWND window) {
    opened = user.SelectTab(window, kTrustedSitesTab, kTrustSelectAllId);
    // Nothing ticked: remove explains and removes nothing.
    user.ClickId(window, kTrustRemoveId);
    WaitAsked(1);
    noneAsked = user.Take(window);
    // One row ticked: select-all shows part.
    user.Click(window, opened.All(kTrustRowCheckId)[1]);
    // With one of three rows ticked, select-all shows the indeterminate state.
    oneTicked = user.WaitFor(window, [](const View& v) { return v.Check(kTrustSelectAllId) == kIndeterminate; });
    // From indeterminate a click ticks every row.
    user.ClickId(window, kTrustSelectAllId);
    allTicked = user.WaitFor(window, [](const View& v) { return v.Check(kTrustSelectAllId) == kChecked; });
    test::SaveWindowScreenshot(window, L"antitrack-trusted");
    // From fully ticked a click unticks every row.
    user.ClickId(window, kTrustSelectAllId);
    allUnticked = user.WaitFor(window, [](const View& v) { return v.Check(kTrustSelectAllId) == kUnchecked; });
    // Tick the first and the last, then remove.
    const std::vector<const Shown*> checks = allUnticked.All(kTrustRowCheckId);
    user.Click(window, checks[0]);
    user.Click(window, checks[2]);
    // Waiting for the partial state makes sure both ticks were handled before remove is clicked.
    user.WaitFor(window, [](const View& v) { return v.Check(kTrustSelectAllId) == kIndeterminate; });
    user.ClickId(window, kTrustRemoveId);
    // Removing the first and last of three rows leaves one.
    removed = user.WaitFor(window, [](const View& v) { return v.All(kTrustRowTextId).size() == 1; });
  });
  ASSERT_EQ(opened.All(kTrustRowCheckId).size(), 3u);
  const std::vector<Asked> asked = AskedSoFar();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, L"请选择要删除的项目！");
  EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  // The refused remove left all three rows in place.
  EXPECT_EQ(noneAsked.All(kTrustRowTextId).size(), 3u);

  std::vector<LONG> checks;
  for (const Shown* check : oneTicked.All(kTrustRowCheckId)) checks.push_back(check->check);
  EXPECT_EQ(checks, (std::vector<LONG>{kUnchecked, kChecked, kUnchecked}));
  EXPECT_FALSE(oneTicked.Disabled(kTrustRemoveId));
  checks.clear();
  for (const Shown* check : allTicked.All(kTrustRowCheckId)) checks.push_back(check->check);
  EXPECT_EQ(checks, (std::vector<LONG>{kChecked, kChecked, kChecked}));
  EXPECT_TRUE(allUnticked.Disabled(kTrustRemoveId)) << "nothing ticked: remove is disabled";

  EXPECT_EQ(removed.Texts(kTrustRowTextId), std::vector<std::wstring>{L"b.example"});
  // With the ticked rows gone nothing is ticked, so select-all is unticked and remove is disabled
  // again.
  EXPECT_EQ(removed.Check(kTrustSelectAllId), kUnchecked);
  EXPECT_TRUE(removed.Disabled(kTrustRemoveId));
  EXPECT_EQ(config_.GetTrustedSites(), std::vector<std::string>{"b.example"});
}

}  // namespace
}  // namespace velamen
