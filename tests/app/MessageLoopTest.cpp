/*
 * Tests MessageLoop's filters and idle turns, RunMainWindow's lifetime rules, FirstIdleGate and
 * AppModule::Term, all on the calling thread's queue. Messages go to message-only CountingWindows,
 * which count kSwallowed and kDelivered and quit on kQuitNow with its wParam, so each Run answers
 * that value. Filters append their letter to a shared string to show call order. Idle handlers
 * count their turns or post messages on their first one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/AppModule.h"
#include "app/FirstIdleGate.h"
#include "app/MainWindowRun.h"
#include "ui/MessageLoop.h"
#include "common/UniqueHandle.h"
#include "tests/support/TestWindow.h"

namespace velamen {
namespace {

// WM_APP values, so no system message collides with them; kQuitNow's wParam becomes the code Run
// answers.
constexpr UINT kSwallowed = WM_APP + 1;
constexpr UINT kDelivered = WM_APP + 2;
constexpr UINT kQuitNow = WM_APP + 3;

// A plain window that counts what reaches its procedure.
class CountingWindow {
 public:
  // Message-only: a broadcast from another test would count as a message
  // that may change the windows.
  CountingWindow() : window_(test::CreateTestWindow(L"VelamenLoopTestWindow", &Proc, 0, HWND_MESSAGE)) {}
  HWND get() const { return window_.get(); }
  // Shared by every CountingWindow; each test resets it before counting.
  static int delivered;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSwallowed || message == kDelivered) ++delivered;
    if (message == kQuitNow) ::PostQuitMessage(static_cast<int>(wParam));
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  ScopedWindow window_;
};
int CountingWindow::delivered = 0;

// Appends its letter to the shared log for every message it sees, and consumes only messages equal
// to swallow.
class SwallowFilter final : public IMessageFilter {
 public:
  bool PreTranslateMessage(MSG* message) override {
    order.push_back(name);
    return message->message == swallow;
  }
  UINT swallow = 0;
  wchar_t name = L'?';
  std::wstring& order;
  explicit SwallowFilter(std::wstring& sharedOrder) : order(sharedOrder) {}
};

class CountingIdle final : public IIdleHandler {
 public:
  void OnIdle() override { ++calls; }
  int calls = 0;
};

// Filters run newest first, and a filter added twice is kept only once.
TEST(MessageLoopTest, FiltersSeeMessagesNewestFirstAndMayConsumeThem) {
  CountingWindow window;
  ASSERT_NE(nullptr, window.get());
  std::wstring order;
  SwallowFilter older(order);
  older.name = L'o';
  SwallowFilter newer(order);
  newer.name = L'n';
  newer.swallow = kSwallowed;
  MessageLoop loop;
  loop.AddMessageFilter(&older);
  loop.AddMessageFilter(&newer);
  loop.AddMessageFilter(&newer);  // once only

  CountingWindow::delivered = 0;
  ::PostMessageW(window.get(), kSwallowed, 0, 0);
  ::PostMessageW(window.get(), kDelivered, 0, 0);
  ::PostMessageW(window.get(), kQuitNow, 42, 0);
  EXPECT_EQ(42, loop.Run());
  EXPECT_EQ(1, CountingWindow::delivered);
  // Trace: kSwallowed is seen by n alone and consumed, while kDelivered and kQuitNow are each seen
  // by n then o, giving nnono. Later messages may follow, so only five letters are checked.
  EXPECT_EQ(L"nnono", order.substr(0, 5));

  // With n gone, kSwallowed reaches the window, raising delivered from 1 to 2.
  loop.RemoveMessageFilter(&newer);
  order.clear();
  ::PostMessageW(window.get(), kSwallowed, 0, 0);
  ::PostMessageW(window.get(), kQuitNow, 0, 0);
  EXPECT_EQ(0, loop.Run());
  EXPECT_EQ(2, CountingWindow::delivered);
  EXPECT_EQ(std::wstring::npos, order.find(L'n'));
}

// Kills its thread timer so that it fires once, then queues WM_QUIT with 9 instead of only
// flagging a quit.
void CALLBACK QuitFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 9, 0);
}

// Runs a loop whose first idle turn posts `messages` and arms a timer that
// ends the loop with a queued WM_QUIT; answers how often idle ran.
int IdleTurnsAfter(std::vector<UINT> messages) {
  CountingWindow window;
  CountingIdle idle;
  // Posts only on its first idle turn, then arms a 100 ms thread timer that ends the loop through
  // QuitFromTimer.
  struct Poster final : IIdleHandler {
    HWND window = nullptr;
    std::vector<UINT> messages;
    bool posted = false;
    void OnIdle() override {
      if (posted) return;
      posted = true;
      for (UINT message : messages) ::PostMessageW(window, message, 0, 0);
      ::SetTimer(nullptr, 0, 100, &QuitFromTimer);
    }
  } poster;
  poster.window = window.get();
  poster.messages = std::move(messages);
  MessageLoop loop;
  loop.AddIdleHandler(&idle);
  loop.AddIdleHandler(&poster);
  // The queued WM_QUIT from QuitFromTimer carries 9.
  EXPECT_EQ(9, loop.Run());
  return idle.calls;
}

TEST(MessageLoopTest, IdleRunsAgainOnlyAfterMessagesThatMayChangeTheWindows) {
  // Once at start; the timer message itself re-enables idle, but the queued
  // WM_QUIT keeps the queue busy.
  EXPECT_EQ(1, IdleTurnsAfter({WM_MOUSEMOVE, WM_NCMOUSEMOVE, 0x0118}));
  // kDelivered is an ordinary message, so it earns idle a second turn, while the mouse moves alone
  // earned none.
  EXPECT_EQ(2, IdleTurnsAfter({WM_MOUSEMOVE, kDelivered}));
  EXPECT_FALSE(MessageLoop::IsIdleMessage(MSG{nullptr, WM_PAINT, 0, 0, 0, {}}));
  EXPECT_TRUE(MessageLoop::IsIdleMessage(MSG{nullptr, WM_KEYDOWN, 0, 0, 0, {}}));
}

// Create answers null when create_ is false. Otherwise it records whether AppModule exposes the
// running loop and posts kQuitNow with 5, so the run ends with 5. Destruction sets *destroyed_.
class TestMainWindow final : public MainWindow {
 public:
  explicit TestMainWindow(bool* destroyed, bool create) : destroyed_(destroyed), create_(create) {}
  ~TestMainWindow() override { *destroyed_ = true; }
  HWND Create(MessageLoop& loop) override {
    if (!create_) return nullptr;
    sawLoop = AppModule::Instance().GetMessageLoop() == &loop;
    ::PostMessageW(window_.get(), kQuitNow, 5, 0);
    return window_.get();
  }
  static bool sawLoop;

 private:
  bool* destroyed_;
  bool create_;
  CountingWindow window_;
};
bool TestMainWindow::sawLoop = false;

// RunMainWindow answers the loop's code and afterwards clears the current main window and the
// module's loop. A window whose Create fails, or a null window, gives 0, and the object is still
// destroyed.
TEST(MainWindowRunTest, RunsTheLoopWhileTheWindowLivesAndCleansUpAfter) {
  bool destroyed = false;
  EXPECT_EQ(5, RunMainWindow(SW_HIDE, std::make_unique<TestMainWindow>(&destroyed, true)));
  EXPECT_TRUE(TestMainWindow::sawLoop);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(nullptr, CurrentMainWindow());
  EXPECT_EQ(nullptr, AppModule::Instance().GetMessageLoop());

  destroyed = false;
  EXPECT_EQ(0, RunMainWindow(SW_SHOW, std::make_unique<TestMainWindow>(&destroyed, false)));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(0, RunMainWindow(SW_SHOW, nullptr));
}

// What the run's idle handler saw; outlives the window object.
struct IdleFindings {
  bool paintedBeforeIdle = false;
  int idleTurns = 0;
};

// A shown window whose first paint is still due when the loop starts; as the
// run's idle handler it notes whether that paint came first, then ends the
// loop.
class PaintingMainWindow final : public MainWindow, public IIdleHandler {
 public:
  explicit PaintingMainWindow(IdleFindings* findings) : findings_(findings) {}
  // Created visible, so a WM_PAINT is pending when the loop starts.
  HWND Create(MessageLoop&) override {
    window_ = test::CreateTestWindow(L"VelamenPaintingTestWindow", &Proc, WS_POPUP | WS_VISIBLE);
    return window_.get();
  }
  void OnIdle() override {
    // Post-increment: only the first turn records the paint check, while idleTurns counts every
    // turn. Each turn posts kQuitNow, which quits with 0.
    if (findings_->idleTurns++ == 0) findings_->paintedBeforeIdle = paints > 0;
    ::PostMessageW(window_.get(), kQuitNow, 0, 0);
  }
  static int paints;

 private:
  // BeginPaint and EndPaint validate the window; without them WM_PAINT would keep arriving.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      ++paints;
      PAINTSTRUCT paint;
      ::BeginPaint(window, &paint);
      ::EndPaint(window, &paint);
      return 0;
    }
    if (message == kQuitNow) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  IdleFindings* findings_;
  ScopedWindow window_;
};
int PaintingMainWindow::paints = 0;

TEST(MainWindowRunTest, TheRunsIdleHandlerFirstRunsAfterTheWindowsFirstPaint) {
  IdleFindings findings;
  auto window = std::make_unique<PaintingMainWindow>(&findings);
  IIdleHandler* idle = window.get();  // removed from the loop before the window object ends
  EXPECT_EQ(0, RunMainWindow(SW_SHOW, std::move(window), idle));
  EXPECT_GE(findings.idleTurns, 1);
  EXPECT_TRUE(findings.paintedBeforeIdle);
}

// Wait blocks until the first OnIdle or Open. After that, later idle turns leave the gate open,
// and Wait(0) on a closed gate returns without blocking.
TEST(FirstIdleGateTest, WaitersGoOnWhenTheLoopFirstIdlesOrTheRunOpensIt) {
  {
    FirstIdleGate gate;
    std::thread waiter([&gate] { gate.Wait(INFINITE); });
    gate.OnIdle();
    waiter.join();
    gate.OnIdle();  // later idle turns change nothing
    gate.Wait(INFINITE);
  }
  {
    FirstIdleGate gate;
    std::thread waiter([&gate] { gate.Wait(INFINITE); });
    gate.Open();
    waiter.join();
  }
  // A gate nobody opens holds a waiter only for the bound it gives.
  FirstIdleGate closed;
  closed.Wait(0);
}

TEST(AppModuleTest, TermDestroysTheWindowsStillRegistered) {
  CountingWindow kept;
  // Uses the class that the constructor of kept registered, so kept must be built first.
  HWND registered = ::CreateWindowExW(0, L"VelamenLoopTestWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  AppModule& module = AppModule::Instance();
  module.AddWindow(registered);
  module.AddWindow(kept.get());
  module.RemoveWindow(kept.get());
  // Term must destroy only the windows still registered: registered goes, while kept, removed
  // beforehand, survives.
  module.Term();
  EXPECT_FALSE(::IsWindow(registered));
  EXPECT_TRUE(::IsWindow(kept.get()));
}

}  // namespace
}  // namespace velamen
