#pragma once
// Binds an element tree to a window: subclasses it, paints the tree double
// buffered, routes pointer input, places EDIT children, runs element timers
// and answers automation requests. The window keeps its own procedure for
// every message the engine does not take.
//
// Lifetime: created by Attach, destroyed when the window is destroyed
// (WM_NCDESTROY). Holds one reference to the top element. UI thread only.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ComPtr.h"
#include "common/UniqueHandle.h"
#include "suite/skinhost/Element.h"
#include "suite/skinhost/EventRouter.h"

namespace velamen::skinhost {

class HostWindow {
 public:
  // captionHeight: units at the top that drag the window where nothing is clickable.
  static HostWindow* Attach(HWND window, Element* top, int captionHeight);
  static HostWindow* FromWindow(HWND window);
  // Lays out and repaints every skinned window of the process (after a theme change).
  static void RefreshAll();

  HWND window() const { return window_; }
  Element* top() const { return top_.Get(); }
  void Invalidate();
  void MarkLayoutDirty();
  void EnsureLayout();
  // Drops pointer state and timers of a subtree that leaves the tree.
  void ForgetSubtree(Element* subtreeRoot);
  bool StartTimer(Element* element, UINT timerId, UINT milliseconds);
  void StopTimer(Element* element, UINT timerId);
  // Automation: clicks the element at an index path after the current message.
  bool QueueClick(const std::wstring& path);

 private:
  HostWindow(HWND window, Element* top, int captionHeight);
  ~HostWindow();
  static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  void Paint();
  void SyncEdits(Element& e);
  void TrackLeave();
  // After pointer input: starts the fades of what changed, repaints.
  void PointerChanged(bool changed);
  void FadeStep();
  Element* EditOf(HWND edit);
  Element* FocusedEdit();

  // Tells a handler whether the host survived the events it delivered (a
  // sink may destroy the window, and this object with it).
  class LifeGuard {
   public:
    explicit LifeGuard(const HostWindow* host) : life_(host->life_) {}
    bool alive() const { return *life_; }

   private:
    std::shared_ptr<bool> life_;
  };

  HWND window_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);  // false once destroyed
  ComPtr<Element> top_;
  int captionHeight_;
  EventRouter router_;
  bool layoutDirty_ = true;
  bool paintPending_ = false;  // invalidated since the last paint
  bool laying_ = false;
  bool painting_ = false;
  bool changedWhileLaying_ = false;
  bool tracking_ = false;
  SIZE bufferSize_{};
  ScopedMemoryDc bufferDc_;
  ScopedBitmap buffer_;
  void* bufferBits_ = nullptr;
  std::map<UINT_PTR, std::pair<Element*, UINT>> timers_;  // host timer id -> (element, its timer id)
  UINT_PTR nextTimer_ = 0x7A00;
  std::deque<std::wstring> clicks_;
  std::vector<ComPtr<Element>> fading_;
  bool fadeRunning_ = false;
  ScopedBrush editBrush_;
};

// Index path of an element below top ("0/2/1"; "" for top itself).
std::wstring PathOf(const Element& top, const Element& element);
Element* ElementAtPath(Element& top, const std::wstring& path);

}  // namespace velamen::skinhost
