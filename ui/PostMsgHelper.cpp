/*
 * Carries a code and pointer from any thread to a callback on the UI thread: PostToUi wraps them
 * in a runnable handed to the single UI-thread window. One mutex guards that window, so creating
 * it, posting to it and taking it away never overlap. Posts made before GetUiThreadWindow or after
 * DestroyUiThreadWindow are dropped.
 */
#include "ui/PostMsgHelper.h"

namespace velamen {
namespace {

class BoundPostMsg final : public IUiRunnable {
 public:
  BoundPostMsg(UINT code, void* pointer, IPostMsgCallback* callback)
      : code_(code), pointer_(pointer), callback_(callback) {}
  void Run() override {
    if (callback_ != nullptr) callback_->OnPostMsg(code_, pointer_);
  }

 private:
  UINT code_;
  void* pointer_;
  IPostMsgCallback* callback_;  // not owned
};

}  // namespace

CPostMsgHelper& CPostMsgHelper::Instance() {
  static CPostMsgHelper instance;
  return instance;
}

CUIThreadWindow* CPostMsgHelper::GetUiThreadWindow() {
  std::lock_guard lock(lock_);
  if (!window_) {
    auto window = std::make_unique<CUIThreadWindow>();
    // On failure window_ stays empty, so a later call tries to create the window again.
    if (!window->Create()) return nullptr;
    window_ = std::move(window);
  }
  return window_.get();
}

void CPostMsgHelper::DestroyUiThreadWindow() {
  std::unique_ptr<CUIThreadWindow> window;
  {
    std::lock_guard lock(lock_);
    window = std::move(window_);
  }
  // Destroyed here, outside the lock: posters no longer reach it.
}

BOOL CPostMsgHelper::PostToUi(UINT code, void* pointer, IPostMsgCallback* callback) {
  std::lock_guard lock(lock_);
  if (window_) window_->Post(std::make_unique<BoundPostMsg>(code, pointer, callback));
  return TRUE;
}

}  // namespace velamen
