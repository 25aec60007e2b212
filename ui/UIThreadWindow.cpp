/*
 * Runs work on the UI thread through two private messages of a hidden window. Before a message
 * goes out, the object's address is recorded in sent_ or posted_ under lock_. HandleMessage runs
 * an object only when it can claim that address from the matching set, so a stray or stale message
 * does nothing. Posted objects belong to posted_ until they run or are discarded.
 */
#include "ui/UIThreadWindow.h"

namespace velamen {
namespace {

constexpr wchar_t kClassName[] = L"VelamenUiThreadWindow";

}  // namespace

CUIThreadWindow::~CUIThreadWindow() {
  // Posts are discarded first, so messages still queued find nothing to claim and nothing is left
  // undeleted.
  DiscardQueuedPosts();
  DestroyHidden();
}

bool CUIThreadWindow::Create() { return CreateHidden(kClassName); }

bool CUIThreadWindow::Send(IUiRunnable& runnable) const {
  if (!Exists()) return false;
  {
    std::lock_guard guard(lock_);
    sent_.insert(&runnable);
  }
  // SendMessageW returns only after HandleMessage has handled the message on the UI thread; 1
  // means it claimed and ran the object.
  const bool ran = ::SendMessageW(Handle(), kUiRunSentMessage, reinterpret_cast<WPARAM>(&runnable), 0) == 1;
  // When the object did not run, its entry is removed so a later message cannot reach an object
  // the caller may free.
  if (!ran) Claim(sent_, &runnable);
  return ran;
}

bool CUIThreadWindow::Post(std::unique_ptr<IUiRunnable> runnable) const {
  if (!runnable || !Exists()) return false;
  IUiRunnable* raw = runnable.get();
  {
    std::lock_guard guard(lock_);
    posted_.insert(raw);
  }
  // On a failed post the entry is removed, and the unique_ptr, still owning the object, destroys
  // it on return.
  if (!::PostMessageW(Handle(), kUiRunPostedMessage, reinterpret_cast<WPARAM>(raw), 0)) {
    Claim(posted_, raw);
    return false;
  }
  (void)runnable.release();  // the window owns it now
  return true;
}

// A multiset lets the same object be handed over several times at once; each claim removes exactly
// one entry.
bool CUIThreadWindow::Claim(std::unordered_multiset<IUiRunnable*>& handedOver, IUiRunnable* runnable) const {
  std::lock_guard guard(lock_);
  const auto found = handedOver.find(runnable);
  if (found == handedOver.end()) return false;
  handedOver.erase(found);
  return true;
}

LRESULT CUIThreadWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message != kUiRunSentMessage && message != kUiRunPostedMessage) {
    return ::DefWindowProcW(Handle(), message, wParam, lParam);
  }
  auto* runnable = reinterpret_cast<IUiRunnable*>(wParam);
  if (!Claim(message == kUiRunPostedMessage ? posted_ : sent_, runnable)) return 0;
  runnable->Run();
  if (message == kUiRunPostedMessage) delete runnable;
  return 1;
}

void CUIThreadWindow::DiscardQueuedPosts() {
  // Their messages, if still queued, now name nothing and are ignored.
  std::unordered_multiset<IUiRunnable*> owned;
  {
    std::lock_guard guard(lock_);
    owned.swap(posted_);
  }
  for (IUiRunnable* runnable : owned) delete runnable;
}

}  // namespace velamen
