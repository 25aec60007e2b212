#pragma once
// Start-up work off the UI thread: one thread runs, in order, the jobs the UI
// thread hands it (the UI host's and the protection plug-ins' first loads
// while the window is being built; after its first paint, the tray launch,
// the suite utility object and the cloud query). On two or more cores that
// takes them off the path to the window.
//
// Threads: every call but the jobs themselves belongs to the owner's thread.

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "common/UniqueHandle.h"
#include "common/XThread.h"

namespace velamen {

class StartupBackground final : private CXThread {
 public:
  StartupBackground();
  // Finish().
  ~StartupBackground() override;

  // Queues a job; jobs run one after another in the order given. A job
  // handed over after Close runs on the caller's thread.
  void Post(std::function<void()> job);

  // No more jobs come: the thread ends once it has run what is queued, and a
  // later job runs on the caller's thread. Does not wait.
  void Close();

  // Close(), then waits for the thread.
  void Finish();

 private:
  void Run() override;
  bool TakeJob(std::function<void()>* job);

  std::mutex lock_;  // guards jobs_
  std::deque<std::function<void()>> jobs_;
  ScopedHandle wake_;  // auto-reset: set when a job or the end is handed over
  bool closed_ = false;
};

}  // namespace velamen
