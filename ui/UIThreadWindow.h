#pragma once
// The process's one hidden window on the UI thread that runs work handed to
// it by other threads: a synchronous send runs a caller-owned object, a post
// runs an object and then destroys it. Only objects handed over through Send
// and Post run: a message of the same number from anywhere else names no
// object of ours and is ignored.

#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_set>

#include "common/HiddenWindow.h"

namespace velamen {

// Private messages of the UI-thread window; wParam is an IUiRunnable*.
inline constexpr UINT kUiRunSentMessage = 3002;    // the sender keeps ownership
inline constexpr UINT kUiRunPostedMessage = 3003;  // the window destroys it after Run

class IUiRunnable {
 public:
  virtual ~IUiRunnable() = default;
  virtual void Run() = 0;
};

class CUIThreadWindow final : public HiddenWindow {
 public:
  CUIThreadWindow() = default;
  // Posted objects still queued are destroyed without being run.
  ~CUIThreadWindow() override;

  // Creates the window on the calling thread, which must be the UI thread.
  bool Create();

  // Runs `runnable` on the UI thread and waits for it; the caller keeps it.
  // A caller must not hold a lock the UI thread may wait for. False when the
  // window is gone.
  bool Send(IUiRunnable& runnable) const;

  // Hands `runnable` to the UI thread and returns without waiting. Any
  // thread. False when the window is gone or the post failed; the object is
  // then destroyed without being run.
  bool Post(std::unique_ptr<IUiRunnable> runnable) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

 private:
  void DiscardQueuedPosts();
  // Takes `runnable` out of the set it was handed over in; false when it was
  // never handed over (or already ran).
  bool Claim(std::unordered_multiset<IUiRunnable*>& handedOver, IUiRunnable* runnable) const;

  mutable std::mutex lock_;
  mutable std::unordered_multiset<IUiRunnable*> sent_;    // guarded by lock_; not owned
  mutable std::unordered_multiset<IUiRunnable*> posted_;  // guarded by lock_; owned until run
};

}  // namespace velamen
