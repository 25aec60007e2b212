/*
 * Exercises the helpers that carry work onto the UI thread: CPostMsgHelper's process-wide window,
 * CUIThreadWindow's Send and Post of runnables, CMsgNotifyWindow's forwarding of a message range
 * to a callback, and CDelayCall's timer-driven calls. Every test runs on the thread that created
 * the windows, and PumpFor and PumpUntil stand in for its message loop, so work posted from a
 * worker thread only happens while the test pumps. CPostMsgHelper, CDelayCall and their windows
 * are process-wide, so state left by one test, such as a destroyed window, is what the next one
 * starts from.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/DelayCall.h"
#include "ui/PostMsgHelper.h"
#include "ui/UIThreadWindow.h"
#include "common/MsgNotifyWindow.h"
#include "tests/support/MessagePump.h"

namespace velamen {
namespace {

using test::PumpFor;
using test::PumpUntil;

// Keeps the last code and pointer it was given and the id of the thread that ran it, so a test can
// check the call landed on the pumping thread; calls counts every delivery.
struct RecordingCallback final : IPostMsgCallback {
  void OnPostMsg(UINT c, void* p) override {
    code = c;
    pointer = p;
    threadId = ::GetCurrentThreadId();
    ++calls;
  }
  UINT code = 0;
  void* pointer = nullptr;
  DWORD threadId = 0;
  std::atomic<int> calls{0};
};

// Tells whether it ran and whether it was destroyed.
struct TrackedRunnable final : IUiRunnable {
  // Both pointers must outlive the runnable; the destructor writes through destroyed_, which is
  // how the tests see whether and when the window deleted it.
  TrackedRunnable(bool* ran, bool* destroyed) : ran_(ran), destroyed_(destroyed) {}
  ~TrackedRunnable() override { *destroyed_ = true; }
  void Run() override { *ran_ = true; }
  bool* ran_;
  bool* destroyed_;
};

TEST(PostMsgHelperTest, PostingBeforeTheWindowExistsDoesNothingAndSucceeds) {
  RecordingCallback callback;
  int payload = 0;
  // PostToUi answers TRUE even though no window exists to deliver to; the call must be dropped
  // rather than kept for a later window.
  EXPECT_EQ(TRUE, CPostMsgHelper::Instance().PostToUi(7, &payload, &callback));
  // Asking for the window hands one back, and the pump afterwards shows the earlier post was not
  // queued for it.
  ASSERT_NE(nullptr, CPostMsgHelper::Instance().GetUiThreadWindow());
  PumpFor(100);
  EXPECT_EQ(0, callback.calls.load());
}

TEST(PostMsgHelperTest, APostFromAWorkerRunsOnTheUiThread) {
  CPostMsgHelper& helper = CPostMsgHelper::Instance();
  CUIThreadWindow* window = helper.GetUiThreadWindow();
  ASSERT_NE(nullptr, window);
  // A second query must return the very same window.
  EXPECT_EQ(window, helper.GetUiThreadWindow()) << "one window per process";
  EXPECT_FALSE(::IsWindowVisible(window->Handle()));

  RecordingCallback callback;
  int payload = 0;
  // The post is made from another thread and joined before pumping, so the callback can only run
  // once this thread pumps its queue.
  std::thread worker([&] { EXPECT_EQ(TRUE, helper.PostToUi(0x9F1, &payload, &callback)); });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] { return callback.calls > 0; }, 5000));
  EXPECT_EQ(1, callback.calls.load());
  EXPECT_EQ(0x9F1u, callback.code);
  EXPECT_EQ(&payload, callback.pointer);
  // The callback ran on the test thread, which owns the window, not on the worker that posted.
  EXPECT_EQ(::GetCurrentThreadId(), callback.threadId);

  // After the window is destroyed PostToUi still answers TRUE but delivers nothing, so calls stays
  // at one.
  helper.DestroyUiThreadWindow();
  EXPECT_EQ(TRUE, helper.PostToUi(1, &payload, &callback));
  PumpFor(100);
  EXPECT_EQ(1, callback.calls.load()) << "no window, no call";
}

TEST(UIThreadWindowTest, PostsThatCannotRunAreDestroyedWithoutRunning) {
  bool ran = false, destroyed = false;
  {
    CUIThreadWindow window;
    // Post takes ownership: with no window it refuses and deletes the runnable at once instead of
    // leaking it.
    EXPECT_FALSE(window.Post(std::make_unique<TrackedRunnable>(&ran, &destroyed))) << "no window yet";
    EXPECT_TRUE(destroyed);
    destroyed = false;
    ASSERT_TRUE(window.Create());
    // This runnable is still queued when the window leaves scope; destroying the window must
    // delete it unrun, and the later pump must not run it either.
    EXPECT_TRUE(window.Post(std::make_unique<TrackedRunnable>(&ran, &destroyed)));
  }  // window goes before the queue was pumped
  EXPECT_TRUE(destroyed);
  PumpFor(50);
  EXPECT_FALSE(ran);
}

TEST(UIThreadWindowTest, SentAndPostedRunnablesAndNullPointers) {
  CUIThreadWindow window;
  ASSERT_TRUE(window.Create());
  // Both message numbers carry the runnable in wParam; a null pointer must be answered with 0 and
  // nothing run.
  EXPECT_EQ(0, ::SendMessageW(window.Handle(), kUiRunSentMessage, 0, 0));
  EXPECT_EQ(0, ::SendMessageW(window.Handle(), kUiRunPostedMessage, 0, 0));

  bool ran = false, destroyed = false;
  TrackedRunnable owned(&ran, &destroyed);
  std::atomic<bool> sent{false};
  // Send blocks the worker until this thread pumps and runs the runnable; it only borrows the
  // object, so the test keeps ownership and nothing is deleted.
  std::thread sender([&] { sent = window.Send(owned); });
  ASSERT_TRUE(PumpUntil([&] { return sent.load(); }, 5000));
  sender.join();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(destroyed) << "the sender keeps what it sent";

  bool postedRan = false, postedDestroyed = false;
  // A posted runnable belongs to the window: it runs once and is then deleted, so waiting on
  // postedDestroyed covers both steps.
  ASSERT_TRUE(window.Post(std::make_unique<TrackedRunnable>(&postedRan, &postedDestroyed)));
  ASSERT_TRUE(PumpUntil([&] { return postedDestroyed; }, 5000));
  EXPECT_TRUE(postedRan);
}

// Another program can name the window and post its message numbers with
// any value: only objects handed over through Send and Post may run.
TEST(UIThreadWindowTest, MessagesNamingObjectsNeverHandedOverAreIgnored) {
  CUIThreadWindow window;
  ASSERT_TRUE(window.Create());
  bool ran = false, destroyed = false;
  TrackedRunnable stranger(&ran, &destroyed);
  // The address points at a live, valid runnable, so the window must turn it away for not having
  // been handed over, not for being unusable.
  const auto pointer = reinterpret_cast<WPARAM>(&stranger);
  EXPECT_EQ(0, ::SendMessageW(window.Handle(), kUiRunSentMessage, pointer, 0));
  EXPECT_EQ(0, ::SendMessageW(window.Handle(), kUiRunPostedMessage, pointer, 0));
  ASSERT_TRUE(::PostMessageW(window.Handle(), kUiRunPostedMessage, pointer, 0));
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, kUiRunPostedMessage, pointer, 0, SMTO_ABORTIFHUNG, 1000, &answer);
  ::PostMessageW(HWND_BROADCAST, kUiRunSentMessage, pointer, 0);
  // A runnable handed over after the strangers runs: once it has, every
  // earlier message was handled.
  bool laterRan = false, laterDestroyed = false;
  ASSERT_TRUE(window.Post(std::make_unique<TrackedRunnable>(&laterRan, &laterDestroyed)));
  ASSERT_TRUE(PumpUntil([&] { return laterDestroyed; }, 5000));
  // Neither flag may change: the stranger was neither run nor deleted by the window.
  EXPECT_FALSE(ran);
  EXPECT_FALSE(destroyed);
}

// Keeps every forwarded message number in order, plus the parameters of the last one.
struct NotifyRecorder final : IMsgWindowCallback {
  void OnMsgWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back(message);
    lastWParam = wParam;
    lastLParam = lParam;
  }
  std::vector<UINT> messages;
  WPARAM lastWParam = 0;
  LPARAM lastLParam = 0;
};

TEST(MsgNotifyWindowTest, ForwardsExactlyTheNotificationRange) {
  NotifyRecorder recorder;
  CMsgNotifyWindow window(&recorder);
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(::IsWindowVisible(window.Handle()));

  const struct {
    UINT message;
    bool forwarded;
  } cases[] = {{2543, false}, {2544, true}, {2550, true}, {2555, true}, {2556, false}, {WM_USER, false}};
  for (const auto& c : cases) {
    recorder.messages.clear();
    const LRESULT result = ::SendMessageW(window.Handle(), c.message, 11, 22);
    EXPECT_EQ(c.forwarded ? 1u : 0u, recorder.messages.size()) << c.message;
    if (c.forwarded) {
      // A forwarded message is answered with 0 and its parameters reach the callback unchanged.
      EXPECT_EQ(0, result);
      EXPECT_EQ(11u, recorder.lastWParam);
      EXPECT_EQ(22, recorder.lastLParam);
    }
  }

  recorder.messages.clear();
  // A post from a worker arrives only while this thread pumps; kNotifyLastMessage must lie inside
  // the forwarded range.
  std::thread worker([&] { ::PostMessageW(window.Handle(), kNotifyLastMessage, 1, 2); });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] { return !recorder.messages.empty(); }, 5000));
  EXPECT_EQ(kNotifyLastMessage, recorder.messages[0]);

  // A broadcast never reaches it: the window is message-only.
  recorder.messages.clear();
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, kNotifyFirstMessage, 3, 4, SMTO_ABORTIFHUNG, 1000, &answer);
  EXPECT_TRUE(recorder.messages.empty());

  // With the callback cleared, even a message inside the range goes to default handling.
  window.SetCallback(nullptr);
  EXPECT_EQ(0, ::SendMessageW(window.Handle(), kNotifyFirstMessage, 0, 0)) << "no callback: default handling";
}

// What a delayed call saw when it ran.
struct DelayProbe {
  UINT_PTR id = 0;
  int calls = 0;
  // Starts true so that a probe whose call never ran cannot pass a check for false.
  bool scheduledWhileRunning = true;
  int cancelAfter = 0;  // repeating probes cancel themselves on this call
};

// Counts each call, records whether the service still listed the id while the call ran, and
// cancels the id from inside the call once the count reaches cancelAfter; a cancelAfter of 0 never
// matches because the first call makes calls 1.
void ProbeCall(void* context) {
  auto* probe = static_cast<DelayProbe*>(context);
  ++probe->calls;
  probe->scheduledWhileRunning = CDelayCall::Instance().IsScheduled(probe->id);
  if (probe->calls == probe->cancelAfter) CDelayCall::Instance().Cancel(probe->id);
}

TEST(DelayCallTest, AOneShotCallRunsOnceWithItsEntryAlreadyGone) {
  DelayProbe probe;
  // An id of 0 means the call was refused, so the test stops there.
  probe.id = CDelayCall::Instance().Call(10, ProbeCall, &probe, false);
  ASSERT_NE(0u, probe.id);
  EXPECT_TRUE(CDelayCall::Instance().IsScheduled(probe.id));
  ASSERT_TRUE(PumpUntil([&] { return probe.calls > 0; }, 5000));
  // The extra pump gives a second run time to appear; none may.
  PumpFor(100);
  EXPECT_EQ(1, probe.calls);
  // The one-shot entry is already removed when its function runs.
  EXPECT_FALSE(probe.scheduledWhileRunning);
  EXPECT_FALSE(CDelayCall::Instance().IsScheduled(probe.id));
}

TEST(DelayCallTest, ARepeatingCallRunsUntilCancelled) {
  DelayProbe probe;
  probe.cancelAfter = 3;
  // Repeats every 10 ms; ProbeCall cancels it from inside its third call.
  probe.id = CDelayCall::Instance().Call(10, ProbeCall, &probe, true);
  ASSERT_NE(0u, probe.id);
  ASSERT_TRUE(PumpUntil([&] { return probe.calls >= 3; }, 5000));
  // These 100 ms would allow several more 10 ms ticks if a cancel made during the call did not
  // hold.
  PumpFor(100);
  EXPECT_EQ(3, probe.calls);
  EXPECT_FALSE(CDelayCall::Instance().IsScheduled(probe.id));
}

int foreignTicks = 0;
// Counts ticks of a thread timer that the delay service did not create.
void CALLBACK CountForeignTick(HWND, UINT, UINT_PTR, DWORD) { ++foreignTicks; }

TEST(DelayCallTest, CancelStopsAPendingCallAndIgnoresForeignIdentifiers) {
  DelayProbe probe;
  probe.id = CDelayCall::Instance().Call(20, ProbeCall, &probe, false);
  CDelayCall::Instance().Cancel(probe.id);

  // A thread timer that is not the service's own survives a Cancel of its id.
  foreignTicks = 0;
  const UINT_PTR foreign = ::SetTimer(nullptr, 0, 10, CountForeignTick);
  ASSERT_NE(0u, foreign);
  CDelayCall::Instance().Cancel(foreign);
  // The foreign timer keeps ticking, so Cancel leaves alone ids the service did not issue.
  EXPECT_TRUE(PumpUntil([] { return foreignTicks > 0; }, 5000));
  ::KillTimer(nullptr, foreign);

  PumpFor(100);
  EXPECT_EQ(0, probe.calls);
  // A null function is refused with an id of 0.
  EXPECT_EQ(0u, CDelayCall::Instance().Call(10, nullptr, nullptr, false));
}

}  // namespace
}  // namespace velamen
