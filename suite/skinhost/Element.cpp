/*
 * The skin element: a reference-counted COM node that owns its children through ComPtr, keeps a
 * plain pointer to its parent and answers the kind-specific interfaces only for matching kinds.
 * Changes that affect layout call MarkDirty, which reaches the host window through the tree's top
 * element. An element under no hosted top changes without notifying anyone. Geometry getters ask
 * the host to lay out first, so they read current values. Detach is the one path out of a tree,
 * and it drops host bookkeeping, edit windows and list references before the parent releases its
 * hold.
 */
#include "suite/skinhost/Element.h"

#include <algorithm>
#include <cwchar>

#include "suite/skinhost/Engine.h"
#include "suite/skinhost/EventRouter.h"
#include "suite/skinhost/HostWindow.h"

namespace velamen::skinhost {

namespace {

struct KindEntry {
  Kind kind;
  LPCWSTR name;
};
// One table serves both directions. KindFromName also accepts "window" as "container", and
// KindName falls back to "container" for a kind that is not listed.
constexpr KindEntry kKinds[] = {
    {Kind::kContainer, L"container"}, {Kind::kLabel, L"label"},     {Kind::kImage, L"image"},
    {Kind::kButton, L"button"},       {Kind::kCheckBox, L"checkbox"}, {Kind::kSwitch, L"switch"},
    {Kind::kTabStrip, L"tabstrip"},   {Kind::kTabItem, L"tabitem"}, {Kind::kList, L"list"},
    {Kind::kEdit, L"edit"},           {Kind::kLink, L"link"},       {Kind::kCustom, L"custom"},
};

}  // namespace

bool KindFromName(std::wstring_view name, Kind* kind) {
  if (name == L"window") name = L"container";
  for (const KindEntry& entry : kKinds) {
    if (name == entry.name) {
      *kind = entry.kind;
      return true;
    }
  }
  return false;
}

LPCWSTR KindName(Kind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry.name;
  }
  return L"container";
}

// Copies at most capacity - 1 characters and always terminates the buffer, but returns the full
// length. A null buffer or zero capacity only measures. For example, "hello" with capacity 4
// writes "hel" and returns 5.
UINT CopyOut(std::wstring_view text, LPWSTR buffer, UINT capacity) {
  if (buffer != nullptr && capacity > 0) {
    const size_t count = std::min<size_t>(text.size(), capacity - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = L'\0';
  }
  return static_cast<UINT>(text.size());
}

Element* Element::Create(Kind kind, LONG id) { return new Element(kind, id); }

Element::Element(Kind kind, LONG id) : kind_(kind), id_(id) {
  // Links start with the "link" text style, which SetTextStyle can replace.
  if (kind == Kind::kLink) textStyle_ = L"link";
}

Element::~Element() { ReleaseWindows(); }

// Drops the edit window handle of this element and of every descendant.
void Element::ReleaseWindows() {
  edit_.reset();
  for (auto& child : children_) child->ReleaseWindows();
}

// The tab, list, edit and custom interfaces are offered only when the kind matches, so a failed
// query tells the caller the element is of another kind. Both list interfaces require kind list.
HRESULT __stdcall Element::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_ISkinElement) {
    *out = static_cast<ISkinElement*>(this);
  } else if (iid == IID_ITabStrip && kind_ == Kind::kTabStrip) {
    *out = static_cast<ITabStrip*>(this);
  } else if (iid == IID_IScrollList && kind_ == Kind::kList) {
    *out = static_cast<IScrollList*>(this);
  } else if (iid == IID_IVirtualRows && kind_ == Kind::kList) {
    *out = static_cast<IVirtualRows*>(this);
  } else if (iid == IID_IEditBox && kind_ == Kind::kEdit) {
    *out = static_cast<IEditBox*>(this);
  } else if (iid == IID_ICustomHost && kind_ == Kind::kCustom) {
    *out = static_cast<ICustomHost*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG __stdcall Element::AddRef() { return ++refs_; }

ULONG __stdcall Element::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Each child is checked before its own descendants, then the next sibling; the element itself is
// never compared. The first match is returned with a reference.
HRESULT __stdcall Element::FindById(LONG id, ISkinElement** found) {
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  for (auto& child : children_) {
    if (child->id_ == id) {
      *found = static_cast<ISkinElement*>(child.Get());
      child->AddRef();
      return S_OK;
    }
    if (SUCCEEDED(child->FindById(id, found))) return S_OK;
  }
  return E_FAIL;
}

// The out pointer is written even when there is no parent, and the parent gets a reference only
// when it exists.
HRESULT __stdcall Element::GetParent(ISkinElement** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = parent_;
  if (parent_ == nullptr) return E_FAIL;
  parent_->AddRef();
  return S_OK;
}

HRESULT __stdcall Element::GetChild(UINT index, ISkinElement** child) {
  if (child == nullptr) return E_POINTER;
  *child = nullptr;
  if (index >= children_.size()) return E_INVALIDARG;
  *child = children_[index].Get();
  (*child)->AddRef();
  return S_OK;
}

// Attach adopts Create's reference and Append adds the parent's. The first one goes to the caller
// if asked for, and is otherwise released when created goes out of scope.
HRESULT __stdcall Element::CreateChild(LPCWSTR kindName, LONG id, ISkinElement** child) {
  Kind kind;
  if (kindName == nullptr || !KindFromName(kindName, &kind)) return E_INVALIDARG;
  ComPtr<Element> created = ComPtr<Element>::Attach(Create(kind, id));
  Append(created.Get());
  if (child != nullptr) *child = created.Detach();
  return S_OK;
}

// Refuses to make this element or one of its ancestors a child here. The temporary hold keeps the
// child alive between Detach releasing the old parent's reference and Append taking the new one.
HRESULT __stdcall Element::AppendChild(ISkinElement* child) {
  if (child == nullptr) return E_POINTER;
  Element* element = From(child);
  for (Element* up = this; up != nullptr; up = up->parent_) {
    if (up == element) return E_INVALIDARG;  // would make a cycle
  }
  ComPtr<Element> hold(element);
  element->Detach();
  Append(element);
  return S_OK;
}

// Takes the reference held by children_ and sets the back pointer that Top and the ancestor walks
// follow.
void Element::Append(Element* child) {
  child->AddRef();
  child->parent_ = this;
  children_.emplace_back(ComPtr<Element>::Attach(child));
  MarkDirty();
}

// Order matters. Host bookkeeping is dropped while Top still reaches the host. Window handles go
// next, then the parent's groups and virtual rows stop pointing here. The parent's ComPtr is
// erased last, since that may delete this element, and nothing touches members after it.
void Element::Detach() {
  Element* parent = parent_;
  if (parent == nullptr) return;
  if (Element* top = Top(); top->host_ != nullptr) top->host_->ForgetSubtree(this);
  ReleaseWindows();
  for (ListGroup& group : parent->groups_) std::erase(group.rows, this);
  std::erase(parent->virtualRows_, this);
  parent_ = nullptr;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const ComPtr<Element>& c) { return c.Get() == this; });
  parent->MarkDirty();
  if (it != siblings.end()) siblings.erase(it);  // may release this
}

// Only a direct child may be removed, and not while binding_ is set.
HRESULT __stdcall Element::RemoveChild(ISkinElement* child) {
  if (child == nullptr || From(child)->parent_ != this) return E_INVALIDARG;
  if (binding_) return E_UNEXPECTED;
  From(child)->Detach();
  return S_OK;
}

// Does nothing while binding_ is set. Otherwise it detaches the children from last to first, then
// clears the groups and resets the scroll offset.
void __stdcall Element::RemoveAllChildren() {
  if (binding_) return;
  while (!children_.empty()) children_.back()->Detach();
  groups_.clear();
  scroll_ = 0;
}

// A tab item also passes the text on to its label child. An unchanged text returns without marking
// the layout dirty. For an edit box, its window's text is replaced too.
void __stdcall Element::SetText(LPCWSTR text) {
  if (kind_ == Kind::kTabItem) {
    // A tab item shows its text in its label child.
    ComPtr<ISkinElement> label;
    if (SUCCEEDED(FindById(kTabLabelId, label.Put()))) label->SetText(text);
  }
  std::wstring value = text ? text : L"";
  if (value == text_) return;
  text_ = std::move(value);
  if (kind_ == Kind::kEdit && edit_) ::SetWindowTextW(edit_.get(), text_.c_str());
  MarkDirty();
}

// An edit box reads its live window text first and caches it in text_, so text typed into the
// window is returned.
UINT __stdcall Element::GetText(LPWSTR buffer, UINT capacity) {
  if (kind_ == Kind::kEdit && edit_) {
    const int length = ::GetWindowTextLengthW(edit_.get());
    std::wstring current(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit_.get(), current.data(), length + 1);
    current.resize(static_cast<size_t>(length));
    text_ = current;
  }
  return CopyOut(text_, buffer, capacity);
}

void __stdcall Element::SetTextStyle(LPCWSTR styleName) {
  textStyle_ = styleName ? styleName : L"";
  MarkDirty();
}

void __stdcall Element::SetImage(LPCWSTR key) {
  if (kind_ == Kind::kTabItem) {
    // A tab item shows its image in its icon child.
    ComPtr<ISkinElement> icon;
    if (SUCCEEDED(FindById(kTabIconId, icon.Put()))) icon->SetImage(key);
  }
  image_ = key ? key : L"";
  MarkDirty();
}

// The bitmap is turned into its resource key. With no current resources or a null bitmap, the
// image is cleared.
void __stdcall Element::SetImageBitmap(HBITMAP image) {
  const ResourceStore* resources = CurrentResources();
  SetImage(resources && image ? resources->KeyOf(image).c_str() : L"");
}

UINT __stdcall Element::GetImage(LPWSTR buffer, UINT capacity) { return CopyOut(image_, buffer, capacity); }

// Removal is applied before addition, so a bit in both masks ends up set. An unchanged style does
// not mark the layout dirty.
void __stdcall Element::ModifyStyle(DWORD add, DWORD remove) {
  const DWORD style = (style_ & ~remove) | add;
  if (style == style_) return;
  style_ = style;
  MarkDirty();
}

// Negative sizes become 0, and fill is cleared so the explicit placement wins. Layout runs first,
// so a parent laid out 200 units wide gives refWidth 200 even if its declared width is 150.
void __stdcall Element::SetRect(LONG x, LONG y, LONG width, LONG height, DWORD anchors) {
  Placement placement;
  placement.x = x;
  placement.y = y;
  placement.width = std::max<LONG>(width, 0);
  placement.height = std::max<LONG>(height, 0);
  placement.anchors = anchors;
  placement.fill = false;
  if (Element* top = Top(); top->host_ != nullptr) top->host_->EnsureLayout();
  if (parent_ != nullptr) {
    // Anchors keep the distances the caller sees now, so the reference is
    // the parent's current size (its declared size before any layout).
    const bool laidOut = parent_->units.right > parent_->units.left || parent_->units.bottom > parent_->units.top;
    placement.refWidth = laidOut ? parent_->units.right - parent_->units.left : parent_->placement_.width;
    placement.refHeight = laidOut ? parent_->units.bottom - parent_->units.top : parent_->placement_.height;
  }
  placement_ = placement;
  MarkDirty();
}

// A filling element with a parent reports its laid-out size at 0,0. Otherwise it reports the
// placement as set, in units.
void __stdcall Element::GetRect(RECT* rect) {
  if (rect == nullptr) return;
  if (Element* top = Top(); top->host_ != nullptr) top->host_->EnsureLayout();
  if (placement_.fill && parent_ != nullptr) {
    *rect = RECT{0, 0, units.right - units.left, units.bottom - units.top};
  } else {
    *rect = RECT{placement_.x, placement_.y, placement_.x + placement_.width, placement_.y + placement_.height};
  }
}

// The pixel rectangle from the last layout, or an empty one when the element is not shown.
void __stdcall Element::GetClientRect(RECT* rect) {
  if (rect == nullptr) return;
  if (Element* top = Top(); top->host_ != nullptr) top->host_->EnsureLayout();
  *rect = shown ? pixels : RECT{};
}

// Values outside the range from unchecked to indeterminate are clamped to it. An unchanged state
// does not mark the layout dirty.
void __stdcall Element::SetCheck(LONG state) {
  state = std::clamp<LONG>(state, kUnchecked, kIndeterminate);
  if (state == check_) return;
  check_ = state;
  MarkDirty();
}

// Attributes keep their insertion order. An existing name is overwritten in place, and a null
// value is stored as an empty string. The layout is marked dirty even when the value does not
// change.
void __stdcall Element::SetAttribute(LPCWSTR name, LPCWSTR value) {
  if (name == nullptr) return;
  for (auto& [key, current] : attributes_) {
    if (key == name) {
      current = value ? value : L"";
      MarkDirty();
      return;
    }
  }
  attributes_.emplace_back(name, value ? value : L"");
  MarkDirty();
}

UINT __stdcall Element::GetAttribute(LPCWSTR name, LPWSTR buffer, UINT capacity) {
  return CopyOut(name ? Attribute(name) : std::wstring(), buffer, capacity);
}

// A missing attribute and an empty one both read as empty; HasAttribute tells them apart.
std::wstring Element::Attribute(std::wstring_view name) const {
  for (const auto& [key, value] : attributes_) {
    if (key == name) return value;
  }
  return {};
}

bool Element::HasAttribute(std::wstring_view name) const {
  return std::any_of(attributes_.begin(), attributes_.end(), [&](const auto& a) { return a.first == name; });
}

// Base 0 accepts decimal, "0x" hex and octal with a leading 0. Text after the number is ignored,
// so "12px" gives 12, while a value not starting with a number gives fallback.
int Element::IntAttribute(std::wstring_view name, int fallback) const {
  const std::wstring value = Attribute(name);
  if (value.empty()) return fallback;
  wchar_t* end = nullptr;
  const long parsed = std::wcstol(value.c_str(), &end, 0);
  return end != value.c_str() ? static_cast<int>(parsed) : fallback;
}

// Disabled when this element or any ancestor is disabled.
bool Element::EffectivelyEnabled() const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (!e->enabled()) return false;
  }
  return true;
}

void __stdcall Element::Invalidate() {
  if (Element* top = Top(); top->host_ != nullptr) top->host_->Invalidate();
}

void Element::MarkDirty() {
  if (Element* top = Top(); top->host_ != nullptr) top->host_->MarkLayoutDirty();
}

HWND __stdcall Element::GetHostWindow() {
  HostWindow* host = Top()->host_;
  return host ? host->window() : nullptr;
}

// Walks the parent pointers to the root, whose host_ every host lookup in this file reads.
Element* Element::Top() {
  Element* e = this;
  while (e->parent_ != nullptr) e = e->parent_;
  return e;
}

// The event lives on the stack for the synchronous dispatch, and param1 is passed both directly
// and inside it.
LONG __stdcall Element::RaiseEvent(LPCWSTR name, WPARAM param1, LPARAM param2) {
  SkinNamedEvent event{name ? name : L"", param1, param2};
  return DispatchEvent(*this, kSkinNamedEvent, param1, reinterpret_cast<LPARAM>(&event));
}

// Cookies come from a per-element counter, so each Advise gets a new one. The sink is held by
// reference until Unadvise.
HRESULT __stdcall Element::Advise(ISiteEvents* sink, DWORD* cookie) {
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  *cookie = nextCookie_++;
  sinks_.push_back(Connection{*cookie, ComPtr<ISiteEvents>(sink)});
  return S_OK;
}

HRESULT __stdcall Element::Unadvise(DWORD cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Connection& c) { return c.cookie == cookie; });
  if (it == sinks_.end()) return E_INVALIDARG;
  sinks_.erase(it);
  return S_OK;
}

// Returns copies that each hold a reference, so a sink stays alive even if it is unadvised while
// the copies are in use.
std::vector<ComPtr<ISiteEvents>> Element::Sinks() const {
  std::vector<ComPtr<ISiteEvents>> sinks;
  for (const Connection& connection : sinks_) sinks.push_back(connection.sink);
  return sinks;
}

void Element::Fill() {
  placement_ = Placement{};
  MarkDirty();
}

}  // namespace velamen::skinhost
