#include "common/XThread.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <atomic>

#include "common/MsgNotifyWindow.h"
#include "common/UniqueHandle.h"

namespace velamen {
namespace {

// Orders the worker's entry into Run against the test's stop request.
std::atomic<int> sequence{0};

// While an object of this class lives, every thread the process starts is
// held at its entry, before its start routine runs: a TLS callback of the
// executable runs first on each new thread.
class ThreadStartHold {
 public:
  ThreadStartHold() {
    ::ResetEvent(Released());
    holding_ = true;
  }
  ~ThreadStartHold() {
    holding_ = false;
    ::SetEvent(Released());
  }
  ThreadStartHold(const ThreadStartHold&) = delete;
  ThreadStartHold& operator=(const ThreadStartHold&) = delete;

  static void OnThreadStart() {
    if (holding_) ::WaitForSingleObject(Released(), INFINITE);
  }

 private:
  static HANDLE Released() {
    static const ScopedHandle released(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    return released.get();
  }
  static inline std::atomic<bool> holding_{false};
};

void NTAPI HoldNewThread(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) ThreadStartHold::OnThreadStart();
}
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK kHoldNewThread = HoldNewThread;

// Runs until released or asked to stop, recording what it saw.
class GatedThread : public CXThread {
 public:
  GatedThread()
      : gate_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), entered_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~GatedThread() override { Stop(true, INFINITE); }

  void Release() { ::SetEvent(gate_.get()); }
  // Set once Run has begun and tried the multithreaded apartment.
  bool WaitUntilEntered() const { return ::WaitForSingleObject(entered_.get(), 5000) == WAIT_OBJECT_0; }

  std::atomic<int> runs{0};
  std::atomic<bool> stopSeenAtEntry{false};
  std::atomic<int> entryOrder{0};
  std::atomic<bool> ignoreStop{false};
  std::atomic<bool> stopSelf{false};
  std::atomic<bool> selfStopReturned{false};
  std::atomic<HRESULT> multithreadedInit{S_OK};

 protected:
  void Run() override {
    ++runs;
    entryOrder = ++sequence;
    stopSeenAtEntry = IsStopRequested();
    multithreadedInit = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(multithreadedInit.load())) ::CoUninitialize();
    ::SetEvent(entered_.get());
    if (stopSelf) {
      Stop(true, INFINITE);  // must not wait for itself
      selfStopReturned = IsStopRequested();
      return;
    }
    while (::WaitForSingleObject(gate_.get(), 5) == WAIT_TIMEOUT) {
      if (IsStopRequested() && !ignoreStop) return;
    }
  }

 private:
  ScopedHandle gate_;
  ScopedHandle entered_;
};

// A short run that notes whether it ever saw a stop nobody asked for.
class ShortThread final : public CXThread {
 public:
  ~ShortThread() override { Stop(true, INFINITE); }
  std::atomic<int> spuriousStops{0};

 protected:
  void Run() override {
    for (int i = 0; i < 200; ++i) {
      if (IsStopRequested()) {
        ++spuriousStops;
        return;
      }
    }
  }
};

// The owner starts the next run the moment it reads "finished": the ending
// worker must not touch the object after that, or the new run is stopped by
// the old one's last write.
TEST(XThreadTest, ARunStartedAsSoonAsThePreviousFinishedIsNeverStoppedByIt) {
  ShortThread thread;
  for (int run = 0; run < 300; ++run) {
    ASSERT_TRUE(thread.Start()) << "run " << run;
    while (thread.GetState() != CXThread::kFinished) {
    }
  }
  EXPECT_EQ(0, thread.spuriousStops.load());
}

TEST(XThreadTest, StatesFollowTheRunAndAFinishedThreadCanStartAgain) {
  GatedThread thread;
  EXPECT_EQ(CXThread::kNeverStarted, thread.GetState());
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.Stop(true, 0)) << "nothing to stop";

  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.WaitUntilEntered());
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_EQ(CXThread::kRunning, thread.GetState());
  EXPECT_FALSE(thread.Start()) << "a live thread is not started twice";
  // The worker's apartment is single-threaded.
  EXPECT_EQ(RPC_E_CHANGED_MODE, thread.multithreadedInit.load());

  thread.Release();
  EXPECT_TRUE(thread.Stop(true, 5000));
  EXPECT_EQ(CXThread::kFinished, thread.GetState());
  EXPECT_FALSE(thread.IsRunning());

  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Stop(true, 5000));
  EXPECT_EQ(2, thread.runs.load());
  EXPECT_EQ(CXThread::kFinished, thread.GetState());
}

TEST(XThreadTest, StopWithoutWaitReturnsAtOnceAndTheWorkerEndsOnItsFlag) {
  GatedThread thread;
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.WaitUntilEntered());
  EXPECT_FALSE(thread.Stop(false, INFINITE)) << "still running when Stop returns";
  for (int i = 0; i < 1000 && thread.GetState() != CXThread::kFinished; ++i) ::Sleep(2);
  EXPECT_EQ(CXThread::kFinished, thread.GetState());
  EXPECT_TRUE(thread.Stop(false, 0));
}

TEST(XThreadTest, StopGivesUpAfterTheTimeoutWhileTheWorkerIgnoresTheFlag) {
  GatedThread thread;
  thread.ignoreStop = true;
  ASSERT_TRUE(thread.Start());
  EXPECT_FALSE(thread.Stop(true, 50));
  EXPECT_NE(CXThread::kFinished, thread.GetState());
  thread.Release();
  EXPECT_TRUE(thread.Stop(true, 5000));
}

TEST(XThreadTest, StopFromTheWorkerItselfReturnsAtOnce) {
  GatedThread thread;
  thread.stopSelf = true;
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Stop(true, 5000));
  EXPECT_TRUE(thread.selfStopReturned.load());
}

// A request made after Start but before the worker reached Run belongs to
// this run: the worker must not clear it on its way in. The new thread is
// held at its start until the request is made, so every run checks that.
TEST(XThreadTest, AStopRequestedRightAfterStartReachesTheRun) {
  GatedThread thread;
  int requestOrder = 0;
  {
    ThreadStartHold hold;
    ASSERT_TRUE(thread.Start());
    thread.RequestStop();
    requestOrder = ++sequence;
  }
  ASSERT_TRUE(thread.Stop(true, 5000));
  ASSERT_GT(thread.entryOrder.load(), requestOrder) << "the worker was not held at its start";
  EXPECT_TRUE(thread.stopSeenAtEntry.load());
}

// Sends one notification to a window of the thread that waits for it.
class SendingThread : public CXThread, public IMsgWindowCallback {
 public:
  SendingThread() : window_(this) {}
  ~SendingThread() override { Stop(true, INFINITE); }

  bool Create() { return window_.Create(); }
  void OnMsgWindowMessage(UINT, WPARAM, LPARAM) override { ++answered; }

  std::atomic<int> answered{0};

 protected:
  void Run() override { ::SendMessageW(window_.Handle(), kNotifyFirstMessage, 0, 0); }

 private:
  CMsgNotifyWindow window_;
};

TEST(XThreadTest, StopAnswersWhatTheWorkerSendsToTheWaitingThread) {
  SendingThread thread;
  ASSERT_TRUE(thread.Create());
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Stop(true, 5000)) << "the worker waited for the waiting thread";
  EXPECT_EQ(1, thread.answered.load());
}

}  // namespace
}  // namespace velamen
