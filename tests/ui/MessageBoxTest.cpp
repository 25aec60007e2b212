// The skinned message boxes end to end: the real UI host from the suite
// image, the real skin, clicks delivered through the automation interface.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "ImageTrustSources.h"
#include "Screenshot.h"
#include "ui/MessageBoxDlg.h"
#include "ui/ResourceManager.h"
#include "ui/SiteUIMsgBox.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"
#include "common/RegKey.h"
#include "common/UniqueHandle.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "tests/support/OwnWindow.h"

namespace velamen {
namespace {

// Each test binds the suite image's UI host and resources in SetUp, then opens a visible popup and
// makes it active, so the boxes have an owner on the test's desktop.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::BindImageUiHost(&automation_));
    // The boxes open over the active window: this one, on the test's own desktop.
    owner_.reset(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 520, 300, nullptr, nullptr,
                                   nullptr, nullptr));
    // A failed ASSERT in SetUp ends the test before its body, so no box is shown without an owner.
    ASSERT_TRUE(owner_);
    ::SetActiveWindow(owner_.get());
  }

  // Runs show() on this thread while a helper waits for the box titled
  // `title`, saves its screenshot, notes what `inspect` wants to know, then
  // clicks the ids in order. Answers show()'s result.
  INT_PTR Drive(const wchar_t* title, std::vector<LONG> clicks, const wchar_t* shot,
                const std::function<INT_PTR()>& show,
                const std::function<void(IElementSnapshot*)>& inspect = nullptr) {
    // The lambda captures by reference; join() below keeps title, clicks, shot and inspect alive
    // for as long as the helper reads them.
    std::thread driver([&] {
      HWND box = nullptr;
      // Polls up to 600 times, 25 ms apart (about 15 seconds), until a window of the skin dialog
      // class with this title exists and is visible.
      for (int i = 0; i < 600 && (box == nullptr || !::IsWindowVisible(box)); ++i, ::Sleep(25)) {
        box = test::FindOwnWindow(kSkinDialogClass, title);
      }
      // box is null only when no such window was ever found; one found but still hidden goes on to
      // be photographed and clicked.
      if (box == nullptr) return;
      test::SaveWindowScreenshot(box, shot);
      ComPtr<IElementSnapshot> snapshot;
      // inspect runs on the helper thread before any click, so it sees the box as first shown; a
      // failed Snapshot skips it and leaves the caller's defaults.
      if (inspect && SUCCEEDED(automation_->Snapshot(box, snapshot.Put()))) inspect(snapshot.Get());
      // The box runs queued clicks in order, after every request before them.
      for (LONG id : clicks) automation_->ClickById(box, id);
      // A box still open once its clicks had their time is closed so the test ends.
      for (int i = 0; i < 400 && ::IsWindow(box); ++i) ::Sleep(25);
      // After about 10 seconds (400 × 25 ms) the box gets WM_CLOSE, so show() returns and join()
      // can finish even when the clicks did not close it.
      if (::IsWindow(box)) ::PostMessageW(box, WM_CLOSE, 0, 0);
    });
    // show() runs the modal loop on the test thread, the one that created owner_, and returns only
    // once the box has closed.
    const INT_PTR result = show();
    driver.join();
    return result;
  }

  // The key buffer starts zeroed, so an absent id or a failed GetImage gives an empty string.
  static std::wstring ImageOf(IElementSnapshot* snapshot, LONG id) {
    wchar_t key[64] = {};
    const LONG index = snapshot->FindById(id);
    if (index >= 0) snapshot->GetImage(static_cast<UINT>(index), key, ARRAYSIZE(key));
    return key;
  }
  // False when the id is absent, its info cannot be read, or the element is hidden.
  static bool Shown(IElementSnapshot* snapshot, LONG id) {
    SkinElementInfo info{};
    const LONG index = snapshot->FindById(id);
    return index >= 0 && snapshot->GetInfo(static_cast<UINT>(index), &info) && info.shown;
  }

  // The text of the first shown element with the id.
  static std::wstring ShownText(IElementSnapshot* snapshot, LONG id) {
    // Every element is scanned rather than using FindById, so a hidden element sharing the id is
    // skipped in favour of a later shown one.
    for (UINT i = 0; i < snapshot->GetCount(); ++i) {
      SkinElementInfo info{};
      wchar_t text[128] = {};
      if (!snapshot->GetInfo(i, &info) || info.id != id || !info.shown) continue;
      snapshot->GetText(i, text, ARRAYSIZE(text));
      return text;
    }
    return {};
  }

  ComPtr<ISkinAutomation> automation_;
  ScopedWindow owner_;
};

// The managed edition's caption: the brand-coloured bar titled with the
// organisation's product name.
class ManagedEditionBoxTest : public MessageBoxTest {
 protected:
  // The edition and theme values are written before the base SetUp binds the UI host, so they are
  // already there when the host and resources are set up.
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    RegKey edition, theme;
    ASSERT_EQ(edition.Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\Velamen", KEY_WRITE), ERROR_SUCCESS);
    ASSERT_EQ(edition.WriteDword(L"EditionFlags", 0x20), ERROR_SUCCESS);
    // The same theme key and value name that SkinConfigTest uses for the managed product name.
    ASSERT_EQ(theme.Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QorSafe\\QorEntSecurity\\Theme\\team40default", KEY_WRITE),
              ERROR_SUCCESS);
    ASSERT_EQ(theme.WriteString(L"productname", L"Acme 安全云桌面管理平台专业版"), ERROR_SUCCESS);
    MessageBoxTest::SetUp();
  }

  test::ScratchRegistry registry_;
};

TEST_F(MessageBoxTest, TheResourceManagerHoldsTheSkinOnce) {
  EXPECT_NE(MainResMgr().GetImage(L"IDI_TAB_EXAMINE"), nullptr);
  EXPECT_NE(MainResMgr().GetImage(L"IDR_CHECKBOX_BUTTON"), nullptr);
  EXPECT_EQ(MainResMgr().GetImage(L"IDI_NO_SUCH_IMAGE"), nullptr);
  EXPECT_NE(ProcessUiRoot()->GetString(L"IDS_PROTECT_SCAN_TITLE"), nullptr);
  // SetUp already called Init through BindImageUiHost, so this is the second call and must return
  // false.
  EXPECT_FALSE(MainResMgr().Init(LoadedUiRoot().Get(), test::SuiteImageFolder()));  // a second call fails
}

TEST_F(MessageBoxTest, SecondButtonOfAQuestionAnswersCancel) {
  std::wstring icon, button;
  // thirdShown starts true and detailShown false, so both checks fail if inspect never ran.
  bool detailShown = false, thirdShown = true;
  const INT_PTR result = Drive(
      L"移除信任", {1006}, L"ui-msgbox-question",
      [] {
        CSiteUIMsgBox box(L"移除信任", L"移除后将不再信任该程序，确定要移除吗？\n移除后，该程序的操作会重新受到防护的监控。",
                          MB_OKCANCEL | MB_ICONQUESTION);
        return box.DoModal();
      },
      [&](IElementSnapshot* snapshot) {
        icon = ImageOf(snapshot, kMsgBoxIconId);
        button = ImageOf(snapshot, 1005);
        detailShown = Shown(snapshot, kMsgBoxDetailId);
        thirdShown = Shown(snapshot, 1007);
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(icon, L"IDI_NEW_MB_ICON_QUESTION");
  EXPECT_EQ(button, L"IDI_NEW_MB_GREEN");
  EXPECT_TRUE(detailShown);
  EXPECT_FALSE(thirdShown);
}

// Type 0 carries no icon flag yet the info icon is expected; clicking the single button 1005
// answers IDOK.
TEST_F(MessageBoxTest, TypeZeroShowsTheInfoIconAndOneButton) {
  std::wstring icon;
  const INT_PTR result = Drive(
      L"提示", {1005}, L"ui-msgbox-info",
      [] { return static_cast<INT_PTR>(ShowSkinnedMessageBox(nullptr, L"隐私痕迹已全部清理完成。", L"提示", 0)); },
      [&](IElementSnapshot* snapshot) { icon = ImageOf(snapshot, kMsgBoxIconId); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(icon, L"IDI_NEW_MB_ICON_INFO");
}

TEST_F(MessageBoxTest, OptionStyleEncodesTheSelectedOption) {
  // Clicks 10003 and then 1006: the expected 770 is IDCANCEL (2), the answer of 1006, plus 3 × 256
  // for option 10003, though 10001 was preselected.
  const INT_PTR result = Drive(L"清理选项", {10003, 1006}, L"ui-msgbox-options", [] {
    CSiteUIMsgBox box(L"清理选项", L"请选择清理后的处理方式：", MB_OKCANCEL | MB_ICONINFORMATION);
    box.SetStyle(MsgBoxStyle::kOptions);
    box.SetOptions({L"仅清理本次发现的痕迹", L"清理并关闭浏览器", L"清理后重新启动浏览器", L"清理后关机"});
    box.SetSelectedOption(10001);
    box.SetCircularButtons(true);
    return box.DoModal();
  });
  EXPECT_EQ(result, 2 + 3 * 256);
}

TEST_F(MessageBoxTest, CustomCancelAndCaptionClose) {
  EXPECT_EQ(Drive(L"自定义", {1006}, L"ui-msgbox-custom-cancel",
                  [] {
                    CSiteUIMsgBox box(L"自定义", L"确定要关闭防护吗？", MB_OKCANCEL | MB_ICONWARNING);
                    // The cancel button 1006 then answers 7 instead of IDCANCEL.
                    box.SetCustomCancelResult(7);
                    return box.DoModal();
                  }),
            7);
  // The second box is closed through element 0x68, the caption close named by the shot, and
  // answers IDCANCEL although its buttons are Retry and Cancel.
  EXPECT_EQ(Drive(L"关闭", {0x68}, L"ui-msgbox-caption-close",
                  [] {
                    CSiteUIMsgBox box(L"关闭", L"修复失败，请稍后重试。", MB_RETRYCANCEL | MB_ICONERROR);
                    return box.DoModal();
                  }),
            IDCANCEL);
}

TEST_F(MessageBoxTest, CallbackKeepsTheBoxOpenAndHearsTheLink) {
  struct Callback : SiteUIMsgBoxCallback {
    // Only the first press, when it is 1005, returns true and keeps the box open; the second 1005
    // press returns false and the box answers IDOK, leaving presses at 2.
    bool OnButtonPressed(CSiteUIMsgBox&, LONG id) override { return ++presses == 1 && id == 1005; }
    void OnLinkClicked(CSiteUIMsgBox&, ISkinElement* link) override {
      wchar_t target[256] = {};
      // The target buffer starts zeroed, so a null link leaves linkMessage empty and the last
      // check fails.
      if (link != nullptr) link->GetAttribute(L"msgid", target, ARRAYSIZE(target));
      linkMessage = target;
    }
    int presses = 0;
    std::wstring linkMessage;
  } callback;
  const INT_PTR result = Drive(L"了解", {1005, 1004, 1005}, L"ui-msgbox-link", [&] {
    CSiteUIMsgBox box(L"了解", L"网页防跟踪可以阻止网站记录您的浏览行为。", MB_OK | MB_ICONINFORMATION);
    box.SetStyle(MsgBoxStyle::kLink);
    box.SetCallback(&callback);
    return box.DoModal();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(callback.presses, 2);
  EXPECT_EQ(callback.linkMessage, L"IDS_MSGBOX_LEARN_MORE");
}

// The same dialog answers 1 for OK and 2 for both Cancel and its close id.
TEST_F(MessageBoxTest, ConfirmationDialogAnswersOneOrTwo) {
  EXPECT_EQ(Drive(L"删除记录", {kMessageBoxDlgOkId}, L"ui-confirm-ok",
                  [] { return CMessageBoxDlg(L"删除记录", L"确定要删除选中的防护记录吗？").DoModal(nullptr); }),
            1);
  EXPECT_EQ(Drive(L"删除记录", {kMessageBoxDlgCancelId}, L"ui-confirm-cancel",
                  [] { return CMessageBoxDlg(L"删除记录", L"确定要删除选中的防护记录吗？").DoModal(nullptr); }),
            2);
  EXPECT_EQ(Drive(L"删除记录", {kMessageBoxDlgCloseId}, L"ui-confirm-close",
                  [] { return CMessageBoxDlg(L"删除记录", L"确定要删除选中的防护记录吗？").DoModal(nullptr); }),
            2);
}

// The registry written by ManagedEditionBoxTest makes the caption show the product name: the first
// 12 characters of "Acme 安全云桌面管理平台专业版" are "Acme 安全云桌面管理" (4 + 1 + 7).
TEST_F(ManagedEditionBoxTest, CaptionShowsTheOrganisationsProductName) {
  std::wstring title;
  const INT_PTR result = Drive(
      L"提示", {0x68}, L"ui-msgbox-managed-caption",
      [] { return static_cast<INT_PTR>(ShowSkinnedMessageBox(nullptr, L"病毒库已更新到最新版本。", L"提示", MB_ICONASTERISK)); },
      [&](IElementSnapshot* snapshot) { title = ShownText(snapshot, kCaptionTitleId); });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(title, L"Acme 安全云桌面管理");  // cut to 12 characters
}

// A plain TEST without the fixture: no owner window and no BindImageUiHost call; -1 means no box
// could be shown.
TEST(UnboundMessageBoxTest, WithoutProxyOrNewSkinNothingIsShown) {
  // No UI host bound in this process, and the test program's own folder has no suite.
  EXPECT_EQ(ShowSkinnedMessageBox(nullptr, L"文本", L"标题", MB_OK), -1);
}

}  // namespace
}  // namespace velamen
