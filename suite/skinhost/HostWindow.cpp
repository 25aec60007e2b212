/*
 * Attaches an element tree to an existing window by subclassing it, and registers each host in a
 * process-wide list guarded by a mutex. Layout is lazy: MarkLayoutDirty sets a flag and
 * invalidates, and EnsureLayout runs LayoutTree only when that flag is set. Every input handler
 * calls EnsureLayout before hit testing, and Paint calls it before drawing into a cached 32-bpp
 * DIB that is then blitted to the window. Invalidations are merged into one paint through
 * paintPending_. Handlers that deliver events hold a LifeGuard because a sink may destroy the
 * window, and the host deletes itself at WM_NCDESTROY.
 */
#include "suite/skinhost/HostWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <vector>

#include "suite/skinhost/Automation.h"
#include "suite/skinhost/Dpi.h"
#include "suite/skinhost/Engine.h"
#include "suite/skinhost/FontCache.h"
#include "suite/skinhost/GdiRenderer.h"
#include "suite/skinhost/HitTest.h"
#include "suite/skinhost/Layout.h"
#include "suite/skinhost/Painter.h"

namespace velamen::skinhost {

namespace {

constexpr UINT_PTR kSubclassId = 0x5348;  // "SH"
// Posted to windows the program owns: registered, so they never meet the program's own numbers.
UINT RunClicksMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"SkinHost.RunClicks");
  return message;
}
UINT RelayoutMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"SkinHost.Relayout");
  return message;
}
// Units left free on each side between the element's rectangle and its EDIT child.
constexpr int kEditPadding = 8;
// Hover fades: about 100 ms in five steps. The id lies below the element timers' range.
constexpr UINT_PTR kFadeTimer = 0x79FF;
constexpr UINT kFadeTickMs = 20;
constexpr double kFadeStep = 0.2;

// Every live host window of the process; each UI thread adds and removes its own.
std::vector<HostWindow*>& AllHosts() {
  // Heap objects that are never deleted are not destroyed at process exit, so a host torn down
  // late can still lock and erase itself.
  static std::vector<HostWindow*>* hosts = new std::vector<HostWindow*>;
  return *hosts;
}
std::mutex& HostsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// The walk starts at e itself, so the subtree root counts as within its own subtree.
bool IsWithin(const Element* e, const Element* ancestor) {
  for (; e != nullptr; e = e->parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

}  // namespace

HostWindow* HostWindow::Attach(HWND window, Element* top, int captionHeight) {
  // A window that already has a host is refused, so each window has at most one host.
  if (window == nullptr || top == nullptr || FromWindow(window) != nullptr) return nullptr;
  auto* host = new HostWindow(window, top, captionHeight);
  // The host pointer travels as the subclass data. On failure, delete runs the destructor, which
  // undoes the registration and the SetHost done by the constructor.
  if (!::SetWindowSubclass(window, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(host))) {
    delete host;
    return nullptr;
  }
  ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPCHILDREN);
  // layoutDirty_ starts true, so this first paint also performs the first layout.
  host->Invalidate();
  return host;
}

// Looked up in the process's list rather than through GetWindowSubclass,
// which not every comctl32 import library offers.
HostWindow* HostWindow::FromWindow(HWND window) {
  if (window == nullptr) return nullptr;
  std::lock_guard guard(HostsLock());
  for (HostWindow* host : AllHosts()) {
    if (host->window_ == window) return host;
  }
  return nullptr;
}

HostWindow::HostWindow(HWND window, Element* top, int captionHeight)
    : window_(window), top_(top), captionHeight_(captionHeight), editBrush_(::CreateSolidBrush(RGB(255, 255, 255))) {
  // The destructor clears this again with SetHost(nullptr).
  top_->SetHost(this);
  std::lock_guard guard(HostsLock());
  AllHosts().push_back(this);
}

void HostWindow::RefreshAll() {
  // Posted: a host may belong to another UI thread, which must do its own layout.
  std::lock_guard guard(HostsLock());
  // PostMessageW does not wait for the other thread, so holding the lock here blocks no one. Each
  // host then handles the message as MarkLayoutDirty.
  for (HostWindow* host : AllHosts()) ::PostMessageW(host->window_, RelayoutMessage(), 0, 0);
}

HostWindow::~HostWindow() {
  *life_ = false;
  // Each element timer still registered and the fade timer are killed while the window still
  // exists.
  for (const auto& [id, entry] : timers_) ::KillTimer(window_, id);
  if (fadeRunning_) ::KillTimer(window_, kFadeTimer);
  top_->SetHost(nullptr);
  std::lock_guard guard(HostsLock());
  std::erase(AllHosts(), this);
}

void HostWindow::Invalidate() {
  // Once per frame: a program filling a long list changes its elements
  // thousands of times before the next paint.
  if (paintPending_) return;
  // Cleared in Paint and on WM_SIZE; until then, further calls return without invalidating again.
  paintPending_ = true;
  ::InvalidateRect(window_, nullptr, FALSE);
}

void HostWindow::MarkLayoutDirty() {
  // laying_ is true only inside EnsureLayout.
  if (laying_) {
    // A virtual list's source filling a row: the pass places what it
    // changed; only the picture is out of date.
    changedWhileLaying_ = true;
    return;
  }
  layoutDirty_ = true;
  Invalidate();
}

void HostWindow::EnsureLayout() {
  // A call made during a pass returns at once, so layout never re-enters itself.
  if (!layoutDirty_ || laying_) return;
  // The flag is cleared before the pass. Changes made during the pass set changedWhileLaying_
  // instead.
  layoutDirty_ = false;
  laying_ = true;
  changedWhileLaying_ = false;
  RECT client{};
  ::GetClientRect(window_, &client);
  LayoutTree(*top_.Get(), client.right, client.bottom);
  SyncEdits(*top_.Get());
  laying_ = false;
  // Inside Paint the tree is drawn right after this pass, so changes made while laying out need no
  // second paint.
  if (changedWhileLaying_ && !painting_) Invalidate();
}

void HostWindow::ForgetSubtree(Element* subtreeRoot) {
  // The router drops its pointer state for the subtree, and the loop below kills its timers.
  router_.Forget(subtreeRoot);
  // erase returns the next iterator, so removal keeps the loop valid.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (IsWithin(it->second.first, subtreeRoot)) {
      ::KillTimer(window_, it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool HostWindow::StartTimer(Element* element, UINT timerId, UINT milliseconds) {
  // Restarting replaces the old timer, so each (element, timerId) pair has at most one host timer.
  StopTimer(element, timerId);
  // Host ids only count up. A WM_TIMER from a killed timer that was already queued finds no entry
  // in timers_ and is passed on.
  const UINT_PTR id = nextTimer_++;
  // If SetTimer fails nothing is recorded, and the previous timer has already been stopped.
  if (::SetTimer(window_, id, milliseconds, nullptr) == 0) return false;
  timers_[id] = {element, timerId};
  return true;
}

void HostWindow::StopTimer(Element* element, UINT timerId) {
  // Returns after the first match, which is enough because StartTimer keeps the pairs unique.
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.first == element && it->second.second == timerId) {
      ::KillTimer(window_, it->first);
      timers_.erase(it);
      return;
    }
  }
}

bool HostWindow::QueueClick(const std::wstring& path) {
  // Layout first, so the path lookup and the shown and enabled checks see the current tree.
  EnsureLayout();
  Element* target = ElementAtPath(*top_.Get(), path);
  if (target == nullptr || !target->shown || !target->EffectivelyEnabled()) return false;
  // The path is stored, not a pointer, and it is resolved again when the posted message runs,
  // because the tree may change in between.
  clicks_.push_back(path);
  ::PostMessageW(window_, RunClicksMessage(), 0, 0);
  return true;
}

void HostWindow::SyncEdits(Element& e) {
  // The EDIT child is created the first time its element is shown. After that it is kept and
  // hidden while not shown.
  if (e.kind() == Kind::kEdit) {
    ScopedWindow& edit = e.editWindow();
    if (!edit && e.shown) {
      // The control id is the element id, so WM_COMMAND carries it. Size and position are zero
      // until SetWindowPos below.
      edit.reset(::CreateWindowExW(0, L"EDIT", e.text().c_str(), WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 0, 0,
                                   0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.GetId())),
                                   ::GetModuleHandleW(nullptr), nullptr));
      if (edit) {
        ::SendMessageW(edit.get(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(e.cueText().c_str()));
        // A limit of 0 leaves the control's default text limit.
        if (e.limit() != 0) ::SendMessageW(edit.get(), EM_LIMITTEXT, e.limit(), 0);
      }
    }
    if (edit) {
      const ResourceStore* resources = CurrentResources();
      const TextStyle style = resources ? resources->Style(e.textStyle()) : TextStyle{};
      // The font is looked up on every pass but sent only when it differs; FALSE asks for no
      // redraw.
      const HFONT font = FontFor(FontSpec{style.fonts, ScaleUnits(style.size), style.bold, false});
      if (reinterpret_cast<HFONT>(::SendMessageW(edit.get(), WM_GETFONT, 0, 0)) != font) {
        ::SendMessageW(edit.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      }
      // The line is the font size plus 6 units, centred vertically. Example: an element 40 px tall
      // with an 18 px line gets its top at r.top + 11. The width never goes below 0 for elements
      // narrower than twice the padding.
      const int lineHeight = ScaleUnits(style.size) + ScaleUnits(6);
      const RECT& r = e.pixels;
      const int pad = ScaleUnits(kEditPadding);
      ::SetWindowPos(edit.get(), nullptr, r.left + pad, r.top + (r.bottom - r.top - lineHeight) / 2,
                     std::max<int>(r.right - r.left - 2 * pad, 0), lineHeight, SWP_NOZORDER | SWP_NOACTIVATE);
      ::EnableWindow(edit.get(), e.EffectivelyEnabled());
      ::ShowWindow(edit.get(), e.shown && e.visiblePixels.bottom > e.visiblePixels.top ? SW_SHOWNA : SW_HIDE);
    }
  }
  // The recursion also visits children that are not shown, so their edits get hidden.
  for (const auto& child : e.children()) SyncEdits(*child.Get());
}

Element* HostWindow::EditOf(HWND edit) {
  struct Finder {
    static Element* Find(Element& e, HWND edit) {
      if (e.kind() == Kind::kEdit && e.editWindow().get() == edit) return &e;
      for (const auto& child : e.children()) {
        if (Element* found = Find(*child.Get(), edit)) return found;
      }
      return nullptr;
    }
  };
  // A null handle, for example from GetFocus with no focus, returns null. Otherwise this is a full
  // depth-first search on each call.
  return edit ? Finder::Find(*top_.Get(), edit) : nullptr;
}

Element* HostWindow::FocusedEdit() { return EditOf(::GetFocus()); }

void HostWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window_, &ps);
  // Cleared once painting starts, so any later Invalidate asks for another frame.
  paintPending_ = false;
  // Tells EnsureLayout that the tree is drawn right after its pass.
  painting_ = true;
  EnsureLayout();
  painting_ = false;
  RECT client{};
  ::GetClientRect(window_, &client);
  if (client.right > 0 && client.bottom > 0) {
    // The DIB and its DC are rebuilt only when the client size changes. Otherwise the last frame's
    // buffer is reused.
    if (!buffer_ || bufferSize_.cx != client.right || bufferSize_.cy != client.bottom) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(info.bmiHeader);
      info.bmiHeader.biWidth = client.right;
      // A negative height makes the DIB top-down, so row 0 is the top of the client area.
      info.bmiHeader.biHeight = -client.bottom;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      bufferDc_.reset();
      buffer_.reset(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bufferBits_, nullptr, 0));
      bufferDc_.reset(::CreateCompatibleDC(dc));
      bufferSize_ = SIZE{client.right, client.bottom};
    }
    // If creation failed, nothing is drawn this time. The next paint tries again because buffer_
    // is still null.
    if (buffer_ && bufferDc_ && bufferBits_ != nullptr) {
      ScopedSelectObject select(bufferDc_.get(), buffer_.get());
      PixelBuffer pixels{static_cast<uint32_t*>(bufferBits_), client.right, client.bottom, client};
      // Each frame starts from opaque white over the whole buffer before the tree is painted.
      std::fill_n(pixels.pixels, static_cast<size_t>(client.right) * client.bottom, 0xFFFFFFFFu);
      {
        // The renderer's scope closes before GdiFlush, so its destructor has run before the bits
        // are copied. Only ps.rcPaint is copied to the window, although the whole tree is painted.
        GdiRenderer renderer(bufferDc_.get(), pixels);
        // An empty store stands in when no resources are current.
        static const ResourceStore kNoResources;
        const ResourceStore* resources = CurrentResources();
        PaintTree(*top_.Get(), renderer, resources ? *resources : kNoResources, FocusedEdit());
      }
      ::GdiFlush();
      ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
               bufferDc_.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
  }
  ::EndPaint(window_, &ps);
}

void HostWindow::TrackLeave() {
  if (tracking_) return;
  // Leave tracking is requested only once per entry into the window; WM_MOUSELEAVE clears
  // tracking_.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
  tracking_ = ::TrackMouseEvent(&track) != FALSE;
}

void HostWindow::PointerChanged(bool changed) {
  for (ComPtr<Element>& element : router_.TakeHoverChanges()) {
    // An element already fading is not added again, so it never steps twice per tick.
    const bool known = std::any_of(fading_.begin(), fading_.end(), [&](const ComPtr<Element>& f) { return f.Get() == element.Get(); });
    if (!known) fading_.push_back(std::move(element));
  }
  // One timer serves all fades. If it cannot be started, the block below finishes every fade at
  // once.
  if (!fading_.empty() && !fadeRunning_) fadeRunning_ = ::SetTimer(window_, kFadeTimer, kFadeTickMs, nullptr) != 0;
  if (!fadeRunning_) {
    for (ComPtr<Element>& element : fading_) element->hoverLevel = 1.0;  // no timer: no fade
    fading_.clear();
  }
  if (changed) Invalidate();
}

void HostWindow::FadeStep() {
  // Each tick raises the level by 0.2, capped at 1.0, and the finished elements are then dropped.
  for (ComPtr<Element>& element : fading_) element->hoverLevel = std::min(1.0, element->hoverLevel + kFadeStep);
  std::erase_if(fading_, [](const ComPtr<Element>& element) { return element->hoverLevel >= 1.0; });
  if (fading_.empty()) {
    ::KillTimer(window_, kFadeTimer);
    fadeRunning_ = false;
  }
  Invalidate();
}

LRESULT HostWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  // Mouse messages give client coordinates. The wheel and WM_NCHITTEST give screen coordinates,
  // which their cases convert.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Skipping the erase avoids a white flash, since the blit covers the painted area.
      return 1;
    case WM_SIZE:
      paintPending_ = false;  // resizing may have validated the window: ask again
      MarkLayoutDirty();
      // WM_SIZE is also passed on to the window's own procedure.
      EnsureLayout();
      *handled = false;
      return 0;
    case WM_MOUSEMOVE:
      EnsureLayout();
      TrackLeave();
      PointerChanged(router_.MouseMove(*top_.Get(), point));
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      PointerChanged(router_.MouseLeave());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      EnsureLayout();
      // A press anywhere but on the focused edit's element moves the focus back to the host
      // window.
      if (Element* focus = FocusedEdit(); focus && ClickTarget(HitTest(*top_.Get(), point)) != focus) ::SetFocus(window_);
      ::SetCapture(window_);
      {
        // Taken before the router delivers events, since a handler may destroy the window.
        LifeGuard guard(this);
        const bool changed = message == WM_LBUTTONDOWN ? router_.MouseDown(*top_.Get(), point) : router_.DoubleClick(*top_.Get(), point);
        if (guard.alive()) PointerChanged(changed);
      }
      return 0;
    case WM_LBUTTONUP:
      // Capture is released before MouseUp delivers the release.
      if (::GetCapture() == window_) ::ReleaseCapture();
      EnsureLayout();
      {
        LifeGuard guard(this);
        const bool changed = router_.MouseUp(*top_.Get(), point);
        if (guard.alive()) PointerChanged(changed);
      }
      return 0;
    case WM_CAPTURECHANGED:
      *handled = false;
      return 0;
    case WM_MOUSEWHEEL: {
      POINT client = point;
      ::ScreenToClient(window_, &client);
      EnsureLayout();
      // After a scroll, layout runs again and a move is replayed at the same point, so hover
      // follows the content under a pointer that did not move.
      if (router_.Wheel(*top_.Get(), client, GET_WHEEL_DELTA_WPARAM(wParam))) {
        EnsureLayout();
        PointerChanged(router_.MouseMove(*top_.Get(), client));
      }
      *handled = false;  // the window hears about the wheel too
      return 0;
    }
    case WM_SETCURSOR:
      // The hand cursor shows over any hover target except edit elements. All other cases fall
      // back to the default handling.
      if (LOWORD(lParam) == HTCLIENT && router_.hoverTarget() != nullptr && router_.hoverTarget()->kind() != Kind::kEdit) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      *handled = false;
      return 0;
    case WM_NCHITTEST: {
      *handled = false;
      POINT client = point;
      ::ScreenToClient(window_, &client);
      // Only the band captionHeight_ units tall at the top is considered. Points outside it get
      // the default hit test.
      if (captionHeight_ <= 0 || client.y < 0 || client.y >= ScaleUnits(captionHeight_)) return 0;
      EnsureLayout();
      // Clickable elements inside the band stay client area. Everything else in the band drags the
      // window as its caption.
      if (ClickTarget(HitTest(*top_.Get(), client)) != nullptr) return 0;
      *handled = true;
      return HTCAPTION;
    }
    case WM_TIMER: {
      if (wParam == kFadeTimer) {
        FadeStep();
        return 0;
      }
      auto it = timers_.find(wParam);
      if (it == timers_.end()) {
        *handled = false;
        return 0;
      }
      // The element is taken into a ComPtr for the duration of its painter's OnTimer call.
      ComPtr<Element> element(it->second.first);
      if (element->painter() != nullptr) element->painter()->OnTimer(it->second.second);
      return 0;
    }
    case WM_COMMAND:
      if (Element* edit = EditOf(reinterpret_cast<HWND>(lParam))) {
        const UINT code = HIWORD(wParam);
        // Focus changes repaint, because PaintTree receives the focused edit.
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
          Invalidate();
        } else if (code == EN_CHANGE) {
          // The change reaches the element as a WM_COMMAND with its own id in the low word.
          DispatchEvent(*edit, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(edit->GetId()), EN_CHANGE), 0);
        }
        return 0;
      }
      *handled = false;
      return 0;
    case WM_CTLCOLOREDIT:
      if (Element* edit = EditOf(reinterpret_cast<HWND>(lParam))) {
        const ResourceStore* resources = CurrentResources();
        // Argb is split by the shifts into red (bits 16–23), green and blue. The white background
        // matches editBrush_.
        const Argb color = resources ? resources->Style(edit->textStyle()).color : kBodyText;
        ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(editBrush_.get());
      }
      *handled = false;
      return 0;
    case WM_COPYDATA:
      // The answer becomes the result of WM_COPYDATA for the sender.
      if (IsAutomationRequest(reinterpret_cast<const COPYDATASTRUCT*>(lParam))) {
        return AnswerAutomationRequest(*this, reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      }
      *handled = false;
      return 0;
    default:
      break;
  }
  // Registered ids are not constants, so they cannot be case labels.
  if (message == RelayoutMessage()) {
    MarkLayoutDirty();
    return 0;
  }
  if (message == RunClicksMessage()) {
    LifeGuard guard(this);
    // One message drains the whole queue. Later posts then find it empty and do nothing.
    while (!clicks_.empty()) {
      const std::wstring path = clicks_.front();
      clicks_.pop_front();
      EnsureLayout();
      Element* target = ElementAtPath(*top_.Get(), path);
      if (target == nullptr || !target->shown) continue;
      // Example: pixels {10, 20, 110, 60} give a click at (60, 40).
      const POINT center{(target->pixels.left + target->pixels.right) / 2, (target->pixels.top + target->pixels.bottom) / 2};
      Activate(*target, center);
      if (!guard.alive()) return 0;  // a handler destroyed the window
    }
    return 0;
  }
  *handled = false;
  return 0;
}

LRESULT CALLBACK HostWindow::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* host = reinterpret_cast<HostWindow*>(data);
  // The subclass is removed and the host deleted before the final message goes on to the window's
  // procedure.
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(window, Subclass, kSubclassId);
    delete host;
    return ::DefSubclassProc(window, message, wParam, lParam);
  }
  bool handled = false;
  const LRESULT result = host->Handle(message, wParam, lParam, &handled);
  return handled ? result : ::DefSubclassProc(window, message, wParam, lParam);
}

std::wstring PathOf(const Element& top, const Element& element) {
  std::wstring path;
  // Walks up, prepending each index. Example: the third child of top's second child gives "1/2".
  // The walk also stops at a parentless element when top is not an ancestor.
  for (const Element* e = &element; e != &top && e->parent() != nullptr; e = e->parent()) {
    const auto& siblings = e->parent()->children();
    size_t index = 0;
    while (index < siblings.size() && siblings[index].Get() != e) ++index;
    path = std::to_wstring(index) + (path.empty() ? L"" : L"/") + path;
  }
  return path;
}

Element* ElementAtPath(Element& top, const std::wstring& path) {
  Element* e = &top;
  size_t start = 0;
  while (start < path.size()) {
    wchar_t* end = nullptr;
    const unsigned long index = std::wcstoul(path.c_str() + start, &end, 10);
    // Each step must parse digits naming an existing child; anything else between indices must be
    // '/'. Example: "0/2" takes child 0, then its child 2. An empty path returns top.
    if (end == path.c_str() + start || index >= e->children().size()) return nullptr;
    e = e->children()[index].Get();
    start = static_cast<size_t>(end - path.c_str());
    if (start < path.size()) {
      if (path[start] != L'/') return nullptr;
      ++start;
    }
  }
  return e;
}

}  // namespace velamen::skinhost
