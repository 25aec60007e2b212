// The program's own box and the UI host's message-box service must answer a
// question the same way: which one appears depends on the installed
// components, and callers compare the answer with fixed numbers.
#include <gtest/gtest.h>

#include <span>
#include <thread>

#include "ImageTrustSources.h"
#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/skinhost/MessageBoxContract.h"
#include "tests/support/OwnWindow.h"
#include "tests/support/SuiteImage.h"
#include "tests/ui/ImageUiHost.h"
#include "ui/ResourceManager.h"
#include "ui/SiteUIMsgBox.h"
#include "ui/SkinModalDialog.h"
#include "ui/UiHost.h"
#include "ui/UiRoot.h"

namespace velamen {
namespace {

constexpr wchar_t kHostBoxClass[] = L"SkinHostMessageBox";
constexpr UINT kPollMs = 20;
constexpr DWORD kBoxWaitMs = 10000;

// The box a test waits for. The timer below runs inside the box's own modal
// loop and tells the clicking thread once the box is up; the click then
// comes from that thread, as from another program.
struct PendingBox {
  const wchar_t* windowClass = nullptr;
  HWND shown = nullptr;
  ScopedHandle up{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};
PendingBox g_pending;

void CALLBACK NoteWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND box = test::FindOwnWindow(g_pending.windowClass, nullptr);
  if (box == nullptr || !::IsWindowVisible(box)) return;
  ::KillTimer(nullptr, timer);
  g_pending.shown = box;
  ::SetEvent(g_pending.up.get());
}

class MessageBoxPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::BindImageUiHost(&automation_));
    ASSERT_TRUE(SUCCEEDED(BoundUiHostProxy()->GetMessageBoxService(service_.Put())));
  }

  // Shows the box of `windowClass` with show() and clicks `id` in it.
  template <typename Show>
  INT_PTR Answer(const wchar_t* windowClass, LONG id, Show show) {
    g_pending.windowClass = windowClass;
    g_pending.shown = nullptr;
    std::thread clicker([this, id] {
      if (::WaitForSingleObject(g_pending.up.get(), kBoxWaitMs) == WAIT_OBJECT_0) {
        automation_->ClickById(g_pending.shown, id);
      }
    });
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kPollMs, &NoteWhenShown);
    const INT_PTR result = show();
    ::KillTimer(nullptr, timer);
    clicker.join();
    return result;
  }

  INT_PTR OwnBoxAnswer(UINT type, LONG id) {
    return Answer(kSkinDialogClass, id, [type] {
      CSiteUIMsgBox box(L"问题", L"要继续吗？", type);
      return box.DoModal();
    });
  }

  INT_PTR HostBoxAnswer(UINT type, LONG id) {
    return Answer(kHostBoxClass, id, [this, type] {
      return static_cast<INT_PTR>(service_->ShowMessageBox(nullptr, L"要继续吗？", L"问题", type, 0, 0, 0));
    });
  }

  ComPtr<ISkinAutomation> automation_;
  ComPtr<IMessageBoxService> service_;
};

TEST_F(MessageBoxPathsTest, BothBoxesGiveTheSameAnswerForEveryButtonAndTheCaptionClose) {
  // The questions whose answers used to differ between the two boxes.
  for (UINT type : {UINT{MB_YESNO | MB_ICONQUESTION}, UINT{MB_YESNOCANCEL}}) {
    std::vector<LONG> ids;
    for (const msgbox::Button& button : msgbox::ButtonsFor(type)) ids.push_back(button.id);
    if (type != MB_YESNOCANCEL) ids.push_back(msgbox::kCaptionCloseId);
    for (LONG id : ids) {
      const INT_PTR own = OwnBoxAnswer(type, id);
      EXPECT_EQ(own, HostBoxAnswer(type, id)) << "type " << type << " control " << id;
      if (id == msgbox::ButtonsFor(type).front().id) {
        EXPECT_EQ(own, 1) << "the affirmative answer, type " << type;
      }
      if (id == msgbox::kCaptionCloseId) {
        EXPECT_EQ(own, 2) << type;
      }
    }
  }
}

}  // namespace
}  // namespace velamen
