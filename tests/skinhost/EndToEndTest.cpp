// The built UI host in real windows: layouts from files, resources from the
// test skin, automation snapshots and clicks, the proxy's message box, the
// edit control.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineLoader.h"
#include "TestLayouts.h"
#include "tests/support/SuiteImage.h"
#include "tests/support/OwnWindow.h"

namespace velamen::skinhost {
namespace {

using test::EngineLoader;
using test::ExportOf;
using test::PumpUntil;
using test::RecordingSink;

// Reads one string property of the snapshot entry at index through whichever getter is passed
// (GetText, GetKind, GetImage or GetPath) into a 512-character stack buffer, so the values read
// must fit in it.
std::wstring Text(IElementSnapshot* snapshot, UINT index, UINT (__stdcall IElementSnapshot::*get)(UINT, LPWSTR, UINT)) {
  wchar_t buffer[512];
  (snapshot->*get)(index, buffer, 512);
  return buffer;
}

// Every test starts from a shown window built from demo.xml with the test skin registered; top_ is
// the element BuildWindow returns for that window.
class EndToEndTest : public ::testing::Test {
 protected:
  // Load must come first because ApplySkin and LayoutFromFile go through the root it creates; an
  // ASSERT stops SetUp at the first failing step and leaves later members empty.
  void SetUp() override {
    ASSERT_TRUE(engine_.Load(velamen::test::SuiteImageFolder()));
    ASSERT_TRUE(engine_.ApplySkin(test::TestSkinFile(L"resources.xml")));
    window_ = test::CreateTestWindow(L"SkinHost 测试");
    ASSERT_TRUE(window_);
    layout_ = engine_.LayoutFromFile(test::TestSkinFile(L"demo.xml"));
    ASSERT_TRUE(layout_);
    // Building resizes the window from the 400 by 300 it was created with to the layout's size,
    // which the first test checks.
    ASSERT_EQ(layout_->BuildWindow(window_.get(), top_.Put()), S_OK);
    ::ShowWindow(window_.get(), SW_SHOW);
    ::UpdateWindow(window_.get());
  }

  // Declared first so it is destroyed last: top_, layout_ and window_ let go of the engine's
  // objects before its library is unloaded.
  EngineLoader engine_;
  ScopedWindow window_;
  ComPtr<ILayoutDocument> layout_;
  ComPtr<ISkinElement> top_;
};

TEST_F(EndToEndTest, LayoutSizesTheWindowAndTheRootKnowsIt) {
  RECT client{};
  ::GetClientRect(window_.get(), &client);
  // The layout's 760 by 520 units reach the window as pixels through the engine's exported scale
  // function, so the check holds at any display scaling.
  EXPECT_EQ(client.right, engine_.scale()(760));
  EXPECT_EQ(client.bottom, engine_.scale()(520));
  ComPtr<ISkinElement> again;
  // Looking the window up again through the root must give the very same element object that SetUp
  // received.
  ASSERT_EQ(engine_.root()->GetWindowElement(window_.get(), again.Put()), S_OK);
  EXPECT_EQ(again.Get(), top_.Get());
  // A second build into a window that already carries a layout is refused, even with a null out
  // pointer.
  EXPECT_EQ(layout_->BuildWindow(window_.get(), nullptr), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
  EXPECT_NE(engine_.root()->GetImage(L"IDI_NEW_MB_ICON_CHECK"), nullptr);  // PNG decoded
  EXPECT_STREQ(engine_.root()->GetString(L"IDS_PROTECT_SCAN_TITLE"), L"建议立即进行隐私体检");
  // 0 is the fallback passed for a missing value; the 64 has to come from the skin.
  EXPECT_EQ(engine_.root()->GetValue(L"privacy_list_item_size", 0), 64);
  EXPECT_EQ(engine_.root()->GetImage(L"IDI_NOT_THERE"), nullptr);
}

TEST_F(EndToEndTest, SnapshotListsElementsWithTextStyleAndImage) {
  ComPtr<IElementSnapshot> snapshot;
  ASSERT_EQ(engine_.automation()->Snapshot(window_.get(), snapshot.Put()), S_OK);
  const LONG title = snapshot->FindById(1160);
  ASSERT_GE(title, 0);
  // The snapshot records the string key given in the layout, not the text it resolves to.
  EXPECT_EQ(Text(snapshot.Get(), title, &IElementSnapshot::GetText), L"IDS_PROTECT_SCAN_TITLE");
  EXPECT_EQ(Text(snapshot.Get(), title, &IElementSnapshot::GetKind), L"label");
  const LONG sw = snapshot->FindById(1469);
  EXPECT_EQ(Text(snapshot.Get(), sw, &IElementSnapshot::GetImage), L"IDI_BTN_ON");
  SkinElementInfo info{};
  // GetInfo answers false when the index matches nothing, so this ASSERT also proves the id was
  // found.
  ASSERT_TRUE(snapshot->GetInfo(snapshot->FindById(1373), &info));
  EXPECT_TRUE(info.style & kSkinStyleDisabled);
  EXPECT_TRUE(info.shown);
  RECT window{};
  ::GetWindowRect(window_.get(), &window);
  EXPECT_GE(info.screenRect.left, window.left);  // screen coordinates
  ASSERT_TRUE(snapshot->GetInfo(snapshot->FindById(1371), &info));
  EXPECT_EQ(info.check, kIndeterminate);
  EXPECT_EQ(snapshot->FindById(424242), -1);
}

TEST_F(EndToEndTest, AutomationClickDeliversExactlyTheCommand) {
  RecordingSink sink;
  SkinEventConnection connection(top_.Get(), &sink);
  // ClickById returns once the click is queued; the command comes only when messages are pumped.
  ASSERT_EQ(engine_.automation()->ClickById(window_.get(), 1153), S_OK);
  EXPECT_TRUE(sink.heard.empty());  // queued: delivered after the current message
  ASSERT_TRUE(PumpUntil([&] { return !sink.heard.empty(); }, 5000));
  PumpUntil([] { return false; }, 200);  // nothing else follows
  ASSERT_EQ(sink.heard.size(), 1u);
  EXPECT_EQ(sink.heard[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(sink.heard[0].wParam, 1153u);
  EXPECT_EQ(sink.heard[0].sourceId, 1153);
  // Disabled elements refuse automation clicks as they refuse the mouse.
  EXPECT_EQ(engine_.automation()->ClickById(window_.get(), 1373), E_INVALIDARG);
}

TEST_F(EndToEndTest, AutomationClickOnATabNotifiesLikeTheMouse) {
  RecordingSink sink;
  ComPtr<ISkinElement> strip;
  // FindById on the top element searches the whole built tree for the strip.
  ASSERT_EQ(top_->FindById(0x47B, strip.Put()), S_OK);
  SkinEventConnection connection(strip.Get(), &sink);
  ComPtr<ITabStrip> tabs;
  ASSERT_EQ(strip->QueryInterface(IID_ITabStrip, tabs.PutVoid()), S_OK);
  ComPtr<ISkinElement> item;
  ASSERT_EQ(tabs->GetItem(1, item.Put()), S_OK);
  ComPtr<IElementSnapshot> snapshot;
  ASSERT_EQ(engine_.automation()->Snapshot(window_.get(), snapshot.Put()), S_OK);
  // The second tab item is the strip's second child.
  const LONG stripIndex = snapshot->FindById(0x47B);
  // A path addresses a child by its index after a slash, so appending "/1" to the strip's path
  // names its second child.
  const std::wstring path = Text(snapshot.Get(), stripIndex, &IElementSnapshot::GetPath) + L"/1";
  ASSERT_EQ(engine_.automation()->Click(window_.get(), path.c_str()), S_OK);
  // Waits for at least three notifications; only the first two and the resulting selection are
  // checked.
  ASSERT_TRUE(PumpUntil([&] { return sink.heard.size() >= 3; }, 5000));
  EXPECT_EQ(sink.heard[0].code, kTabSelChanging);
  EXPECT_EQ(sink.heard[1].code, kTabSelChanged);
  EXPECT_EQ(sink.heard[1].item, 1);
  EXPECT_EQ(tabs->GetSelected(), 1);
}

TEST_F(EndToEndTest, PageBuiltIntoATabFillsThePageAreaBeforeAnyPaint) {
  ComPtr<ISkinElement> strip;
  ASSERT_EQ(top_->FindById(0x47B, strip.Put()), S_OK);
  ComPtr<ITabStrip> tabs;
  ASSERT_EQ(strip->QueryInterface(IID_ITabStrip, tabs.PutVoid()), S_OK);
  // The way a function page makes itself: a detached root, attached to its
  // tab item, then a content element of the root's size anchored all round.
  ComPtr<ISkinElement> pageRoot, content;
  // A container made apart from any tree, with id 0.
  ASSERT_EQ(engine_.root()->CreateElement(L"container", 0, pageRoot.Put()), S_OK);
  // Attaching to item 1 gives the page root the strip's page area as its rect, in layout units:
  // 760 minus 80 wide and 480 tall.
  ASSERT_EQ(tabs->AttachPage(1, pageRoot.Get()), S_OK);
  RECT units{};
  pageRoot->GetRect(&units);
  EXPECT_EQ(units.right - units.left, 760 - 80);
  EXPECT_EQ(units.bottom - units.top, 480);
  ASSERT_EQ(pageRoot->CreateChild(L"container", 0x5A5, content.Put()), S_OK);
  // kAnchorAll makes the content follow every edge of the page root, so it widens when the window
  // does.
  content->SetRect(0, 0, units.right - units.left, units.bottom - units.top, kAnchorAll);
  ComPtr<ILayoutDocument> page = engine_.LayoutFromText(
      L"<page><button id=\"1241\" pos=\"560,20,100,36\" anchor=\"top|right\" variant=\"primary\" text=\"开始扫描\"/></page>");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->BuildInto(content.Get()), S_OK);
  ComPtr<ISkinElement> scan;
  // The search from the top goes through the tab item, the page root and the content down to the
  // button.
  ASSERT_EQ(top_->FindById(1241, scan.Put()), S_OK);  // deep, through the page
  RECT pixels{};
  scan->GetClientRect(&pixels);
  // The button's client rect is in window pixels: the page area's left offset of 80 units plus the
  // button's own 560, both scaled.
  EXPECT_EQ(pixels.left, engine_.scale()(80 + 560));
  ::SetWindowPos(window_.get(), nullptr, 0, 0, engine_.scale()(860), engine_.scale()(520), SWP_NOMOVE | SWP_NOZORDER);
  scan->GetClientRect(&pixels);
  EXPECT_EQ(pixels.left, engine_.scale()(80 + 560 + 100));  // anchored right: follows the wider window
}

TEST_F(EndToEndTest, EditBoxIsARealEditControl) {
  ComPtr<ISkinElement> element;
  ASSERT_EQ(top_->FindById(1400, element.Put()), S_OK);
  ComPtr<IEditBox> edit;
  ASSERT_EQ(element->QueryInterface(IID_IEditBox, edit.PutVoid()), S_OK);
  // The native edit window may appear only after messages have been handled, so this waits up to 2
  // s and the ASSERT below catches a timeout.
  PumpUntil([&] { return edit->GetEditWindow() != nullptr; }, 2000);
  const HWND editWindow = edit->GetEditWindow();
  ASSERT_NE(editWindow, nullptr);
  wchar_t className[16];
  ::GetClassNameW(editWindow, className, 16);
  EXPECT_STREQ(className, L"Edit");
  RecordingSink sink;
  SkinEventConnection connection(element.Get(), &sink);
  edit->Focus();
  ::SendMessageW(editWindow, EM_SETSEL, 0, -1);
  ::SendMessageW(editWindow, WM_CHAR, L'网', 0);
  wchar_t text[64];
  element->GetText(text, 64);
  EXPECT_STREQ(text, L"网");
  // The element hands the edit's change notification to its sinks before SendMessageW returns, as
  // a WM_COMMAND whose wParam packs the id 1400 with EN_CHANGE.
  ASSERT_FALSE(sink.heard.empty());
  EXPECT_EQ(sink.heard.back().wParam, static_cast<WPARAM>(MAKEWPARAM(1400, EN_CHANGE)));
  // Setting text on the element writes it through to the native window.
  element->SetText(L"example.org");
  ::GetWindowTextW(editWindow, text, 64);
  EXPECT_STREQ(text, L"example.org");
}

TEST_F(EndToEndTest, CustomControlsPaintAndTickThroughTheHost) {
  // The painter lives on the stack: AddRef and Release return fixed counts and never delete it, so
  // the host may use it only while the test runs, which is why SetPainter(nullptr) ends the test.
  class Counter final : public ICustomPaint {
   public:
    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
      *out = iid == IID_IUnknown || iid == IID_ICustomPaint ? this : nullptr;
      return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG __stdcall AddRef() override { return 2; }
    ULONG __stdcall Release() override { return 1; }
    void __stdcall Paint(ISkinCanvas* canvas, const RECT* rect) override {
      ++paints;
      canvas->FillRect(rect, 0xFF26AD5B, canvas->Scale(4));
    }
    // Counts ticks of timer 7 only; any other timer id adds 0.
    void __stdcall OnTimer(UINT id) override { ticks += id == 7; }
    void __stdcall OnSize(LONG width, LONG) override { lastWidth = width; }
    std::atomic<int> paints{0}, ticks{0};
    LONG lastWidth = 0;
  } counter;
  ComPtr<ISkinElement> parent, custom;
  ASSERT_EQ(top_->FindById(200, parent.Put()), S_OK);
  ASSERT_EQ(parent->CreateChild(L"custom", 900, custom.Put()), S_OK);
  // 300 units wide and 6 tall, anchored left and bottom; OnSize then receives the width in pixels,
  // checked as scale(300).
  custom->SetRect(24, 470, 300, 6, kAnchorLeft | kAnchorBottom);
  ComPtr<ICustomHost> host;
  ASSERT_EQ(custom->QueryInterface(IID_ICustomHost, host.PutVoid()), S_OK);
  host->SetPainter(&counter);
  ASSERT_TRUE(host->StartTimer(7, 40));
  // Needs at least one paint and two ticks of the 40 ms timer within 5 s.
  ASSERT_TRUE(PumpUntil([&] { return counter.paints > 0 && counter.ticks >= 2; }, 5000));
  EXPECT_EQ(counter.lastWidth, engine_.scale()(300));
  host->StopTimer(7);
  // After StopTimer no further tick may arrive during a 150 ms pump.
  const int ticks = counter.ticks;
  PumpUntil([] { return false; }, 150);
  EXPECT_EQ(counter.ticks, ticks);
  host->SetPainter(nullptr);
}

// ShowMessageBox runs the box modally on this thread, so a second thread finds the box and answers
// it through automation.
TEST(ProxyEndToEndTest, MessageBoxAnswersTheButtonClickedThroughAutomation) {
  EngineLoader engine;
  ASSERT_TRUE(engine.Load(velamen::test::SuiteImageFolder()));
  ASSERT_TRUE(engine.ApplySkin(test::TestSkinFile(L"resources.xml")));
  ASSERT_TRUE(engine.LoadProxy(velamen::test::SuiteImageFolder()));
  ComPtr<IMessageBoxService> service;
  ASSERT_EQ(engine.proxy()->GetMessageBoxService(service.Put()), S_OK);
  std::wstring seenText, seenIcon;
  std::thread clicker([&] {
    HWND box = nullptr;
    // Polls up to 200 times, 25 ms apart, about 5 s in all, for the box's top-level window.
    for (int i = 0; i < 200 && box == nullptr; ++i, ::Sleep(25)) box = velamen::test::FindOwnWindow(L"SkinHostMessageBox", nullptr);
    ComPtr<IElementSnapshot> snapshot;
    // If the box is never found or cannot be read, the thread leaves without clicking and the seen
    // strings stay empty, so the expectations fail.
    if (box == nullptr || FAILED(engine.automation()->Snapshot(box, snapshot.Put()))) return;
    // The message is checked as a substring of the text element's text; the icon element's image
    // key follows MB_ICONQUESTION.
    seenText = Text(snapshot.Get(), snapshot->FindById(0x5A1), &IElementSnapshot::GetText);
    seenIcon = Text(snapshot.Get(), snapshot->FindById(0x5A2), &IElementSnapshot::GetImage);
    engine.automation()->ClickById(box, 1006);  // the second button
  });
  const INT result = service->ShowMessageBox(nullptr, L"确定要删除该规则吗？", L"隐私文件保护",
                                             MB_OKCANCEL | MB_ICONQUESTION, 0, 0, 0);
  // Joining before the checks makes the thread's writes to seenText and seenIcon visible here.
  clicker.join();
  // Clicking button 1006 on an MB_OKCANCEL box answers IDCANCEL.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_NE(seenText.find(L"确定要删除该规则吗？"), std::wstring::npos);
  EXPECT_EQ(seenIcon, L"IDI_NEW_MB_ICON_QUESTION");
  EXPECT_EQ(velamen::test::FindOwnWindow(L"SkinHostMessageBox", nullptr), nullptr);  // gone after answering
}

TEST(ProxyEndToEndTest, ProxyExportsAnswerAndABoxWithoutRootReportsZero) {
  // The proxy is loaded alone, with no engine and no root set; declared first, the module outlives
  // the three interfaces below.
  ScopedModule proxy(::LoadLibraryW((velamen::test::SuiteImageFolder() + L"\\UTILS\\SkinHostProxy.dll").c_str()));
  ASSERT_TRUE(proxy);
  auto getProxy = ExportOf<GetSiteUIProxyFunction>(proxy.get(), "GetSiteUIProxy");
  auto getCompatible = ExportOf<GetMiniUICompatibleFunction>(proxy.get(), "GetMiniUICompatible");
  auto getChanger = ExportOf<GetChangeSkinManagerFunction>(proxy.get(), "GetChangeSkinManager");
  ASSERT_TRUE(getProxy && getCompatible && getChanger);
  ComPtr<ISiteUIProxy> site = ComPtr<ISiteUIProxy>::Attach(getProxy());
  ComPtr<IMiniUICompatible> compatible = ComPtr<IMiniUICompatible>::Attach(getCompatible());
  ComPtr<IChangeSkinManager> changer = ComPtr<IChangeSkinManager>::Attach(getChanger());
  ASSERT_TRUE(site && compatible && changer);
  EXPECT_EQ(compatible->GetContractVersion(), 1u);
  EXPECT_FALSE(compatible->HasRoot());
  // Without a root a skin change is refused outright.
  EXPECT_EQ(changer->ChangeSkin(L"C:\\nowhere.xml"), E_UNEXPECTED);
  ComPtr<IMessageBoxService> service;
  ASSERT_EQ(site->GetMessageBoxService(service.Put()), S_OK);
  // With no root no box can be shown, and ShowMessageBox answers 0.
  EXPECT_EQ(service->ShowMessageBox(nullptr, L"x", L"y", MB_OK, 0, 0, 0), 0);
}

TEST(EngineExportsTest, DocumentsRefuseWhatTheyCannotUse) {
  EngineLoader engine;
  ASSERT_TRUE(engine.Load(velamen::test::SuiteImageFolder()));
  ComPtr<ILayoutDocument> layout;
  // A layout document created through the root but not yet loaded.
  ASSERT_EQ(engine.root()->CreateObject(CLSID_LayoutDocument, IID_ILayoutDocument, layout.PutVoid()), S_OK);
  EXPECT_EQ(layout->LoadFile(L"C:\\no\\such\\layout.xml"), E_FAIL);
  // After only a failed load the document still has nothing to build from.
  EXPECT_EQ(layout->BuildWindow(nullptr, nullptr), E_UNEXPECTED);  // nothing loaded
  EXPECT_EQ(layout->LoadText(L"<window><label></window>"), E_INVALIDARG);
  ComPtr<IResourceDocument> resources;
  ASSERT_EQ(engine.root()->CreateObject(CLSID_ResourceDocument, IID_IResourceDocument, resources.PutVoid()), S_OK);
  // Loading only parses the text; the missing image file surfaces when Apply resolves it, and
  // Apply then fails.
  ASSERT_EQ(resources->LoadText(L"<resources><image key=\"IDI_X\" file=\"missing.png\"/></resources>"), S_OK);
  EXPECT_EQ(resources->Apply(), E_FAIL);
  ComPtr<ISkinManager> manager;
  ASSERT_EQ(engine.root()->GetSkinManager(manager.Put()), S_OK);
  // Doubled separators in a layout path are accepted.
  std::wstring doubled = test::TestSkinFile(L"");
  doubled += L"\\\\resources.xml";
  EXPECT_EQ(manager->LoadTheme(doubled.c_str()), S_OK);
  wchar_t version[32];
  manager->GetThemeVersion(version, 32);
  // The version string comes from the theme file just loaded.
  EXPECT_STREQ(version, L"1.0.0.1");
  ComPtr<IUnknown> nothing;
  // IID_ISkinRoot is not a class id the root can create.
  EXPECT_EQ(engine.root()->CreateObject(IID_ISkinRoot, IID_IUnknown, nothing.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
}

}  // namespace
}  // namespace velamen::skinhost
