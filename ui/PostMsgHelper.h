#pragma once
// Moves notifications from worker threads to the UI thread: PostToUi hands
// (code, pointer) to a callback that runs later on the UI thread, through the
// process's UI-thread window.

#include <windows.h>

#include <memory>
#include <mutex>

#include "ui/UIThreadWindow.h"

namespace velamen {

class IPostMsgCallback {
 public:
  // Runs on the UI thread. What `pointer` is and who frees it is the
  // caller's and the callback's agreement.
  virtual void OnPostMsg(UINT code, void* pointer) = 0;

 protected:
  ~IPostMsgCallback() = default;
};

class CPostMsgHelper {
 public:
  static CPostMsgHelper& Instance();

  // The UI-thread window, created by the first caller, which must be the UI
  // thread. Null when it could not be created.
  CUIThreadWindow* GetUiThreadWindow();
  // UI thread, at shut-down; later posts have no effect.
  void DestroyUiThreadWindow();

  // Any thread. Before the window exists, or once it is gone, nothing is
  // posted and the callback never runs. `callback` must outlive the post.
  // Always answers TRUE.
  BOOL PostToUi(UINT code, void* pointer, IPostMsgCallback* callback);

 private:
  CPostMsgHelper() = default;

  // Held while the window is created or posted to, so that a post never
  // meets a window object being destroyed.
  std::mutex lock_;
  std::unique_ptr<CUIThreadWindow> window_;
};

}  // namespace velamen
